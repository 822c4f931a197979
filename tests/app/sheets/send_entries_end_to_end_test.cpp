// What a person enters into the send sheet is what is signed, or it is
// refused with its reason: a table of hostile entries per field, for the
// zorvane coin, a ZTK token, Ether and an ERC-20 token, each entered through
// the real window with the clipboard and keys and, when it is sent, checked
// in the transaction the node or ganache took. Then the confirmations that
// cannot be skipped, one send at a time, links refused before any sheet, and
// the fee a person confirms against the fee the transaction carries.
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <string_view>

#include "chain_client/utils/hex.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/error_text.h"
#include "frame/defines/find_scheme.h"
#include "frame/widget/theme.h"
#include "sheets/send_sheet_fixture.h"
#include "web/webview/web_ports.h"

namespace zw::sheets {
namespace {

using testnet::ZorNode;

constexpr const char* kZtk21 = "000000000121";
constexpr const char* kZtk21Contract = "0x0000000000000000000000000000000000002121";
// EIP-55's own published example, and the same with one capital lowered.
constexpr const char* kChecksummed = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
constexpr const char* kBadChecksum = "0x5aaeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
constexpr const char* kBitcoin = "1BoatSLRHtKNngkdXEeobR76b53LETtpyT";

// One coin the table runs for: its sheet, an address to send to, and its
// precision worked out by hand.
struct Coin {
  const char* what;
  const char* id;
  QString address;
  // The chain's words in the messages.
  const char* chain;
  int digits;
  unsigned decimals;
};

// What a field then says: empty when the entry is sent.
struct Verdict {
  QString message;
};

class SendEntriesEndToEndTest : public SendSheetFixture {
 protected:
  static void SetUpTestSuite() {
    SendSheetFixture::SetUpTestSuite();
    // A ZTK21 token the first wallet holds 50 of, on the node's books and in
    // the balances the sheet checks amounts against.
    const keystore::Keystore wallet = apptest::await(services::KeystoreService::list()).front();
    ZorNode& node = app_->network().node(1);
    node.setContract(kZtk21Contract, {{"cpoint", "0x1"},
                                      {"total", "0x3635c9adc5dea00000"},
                                      {"creator", wallet.getZorId()},
                                      {"name", "Zorvane Points"},
                                      {"owner", wallet.getZorId()},
                                      {"state", "active"},
                                      {"stateCode", "0x1"},
                                      {"symbol", "ZPT"},
                                      {"type", "ztk21"},
                                      {"lock", "0x0"}});
    node.setContractAccount(kZtk21Contract, wallet.getZorId(),
                            {{"balance", "0x2b5e3af16b1880000"},  // 50 x 10^18
                             {"index", nlohmann::json::array()},
                             {"lockBalance", "0x0"},
                             {"state", "normal"},
                             {"stateCode", "0x1"}});
    const data::CoinServiceInfo points = ztk21();
    db::CoinInfoData row(kZtk21, "ZPT", "ZOR", points.contract, 98, points.toJson().dump());
    apptest::await(services::updateBalance(db::serviceDb()->allKeystoreList().get(), {row}));
  }

  static data::CoinServiceInfo ztk21() {
    const nlohmann::json coin = testnet::AppService::coin(
        kZtk21, "ZPT", "ZOR", std::string(kZtk21Contract).substr(2), "");
    return data::CoinServiceInfo::fromJson(zw::Json::parse(coin.dump()));
  }

  static std::vector<Coin> coins() {
    return {
        {"ZOR", kZor, QStringLiteral("0x0368560b38e90b750ec4"), "the zorvane chain", 20, 18},
        {"a ZTK20 token", DemoData::kTokenCurrencyId, QStringLiteral("0x0368560b38e90b750ec5"),
         "the zorvane chain", 20, 18},
        {"Ether", kEther, QString::fromLatin1(kChecksummed), "Ethereum", 40, 18},
        {"an ERC-20 token", kUsd6, QStringLiteral("0x0368560b38e90b750ec4227afe9d4402cd2b143a"),
         "Ethereum", 40, 6},
    };
  }

  // Empties a field with keys, as a person selects all and deletes.
  static void clear(QWidget* field) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
  }
  static void pasteRecipient(SendBottomWidget* sheet, const QString& text) {
    clearRecipient(sheet);
    paste(sheet->recipientField(), text);
  }
  static void typeRecipient(SendBottomWidget* sheet, const QString& text) {
    clearRecipient(sheet);
    QTest::keyClicks(sheet->recipientField(), text);
  }
  static void pasteAmount(SendBottomWidget* sheet, const QString& text) {
    clear(sheet->amountField());
    paste(sheet->amountField(), text);
  }

  // What the sheet says of the entry: the message under the field, or
  // nothing once it can be sent.
  static QString recipientSays(SendBottomWidget* sheet) {
    return sheet->recipientError()->isVisibleTo(sheet) ? sheet->recipientError()->text()
                                                       : QString();
  }
  static QString amountSays(SendBottomWidget* sheet) {
    return sheet->amountMessage()->isVisibleTo(sheet) ? sheet->amountMessage()->text()
                                                      : QString();
  }
  // Whether the recipient's message is drawn as a fault, not as a hint.
  static bool recipientSaysAFault(SendBottomWidget* sheet) {
    QLabel* label = sheet->recipientError();
    label->ensurePolished();
    return label->palette().color(label->foregroundRole()).rgba() ==
           frame::AppColors::colorBrinkPink;
  }

  // The transaction the chain took last from this sheet, as it was signed.
  struct Signed {
    std::string to;     // for a token: its recipient inside the call
    BigInt amount;      // for a token: the amount of the call
    BigInt gasLimit;
    BigInt gasPrice;
  };
  Signed lastSigned(const Coin& sent) {
    if (std::string(sent.id).starts_with("00")) {
      const auto accepted = app_->network().node(1).acceptedTransactions();
      EXPECT_FALSE(accepted.empty());
      if (accepted.empty()) return {};
      const ZorNode::AcceptedTransaction& tx = accepted.back();
      const bool token = !tx.tokenRecipient.empty();
      return {token ? tx.tokenRecipient : tx.to, token ? tx.tokenAmount : tx.value, tx.gasLimit,
              tx.gasPrice};
    }
    const std::string hash = shown<SendBottomWidget>()->hashText()->text().toStdString();
    const ContractDeployer node(app_->network().ganache()->url(),
                                app_->network().ganache()->accounts().front().address);
    const nlohmann::json tx = node.call("eth_getTransactionByHash", {hash});
    Signed read{tx.at("to").get<std::string>(), BigInt(tx.at("value").get<std::string>()),
                BigInt(tx.at("gas").get<std::string>()),
                BigInt(tx.at("gasPrice").get<std::string>())};
    const std::string input = tx.at("input").get<std::string>();
    if (input.size() > 2) {
      // transfer(address,uint256): the selector, then two words.
      EXPECT_EQ(input.substr(0, 10), "0xa9059cbb");
      read.to = "0x" + input.substr(10 + 24, 40);
      read.amount = BigInt("0x" + input.substr(74, 64));
    }
    return read;
  }

  // Sends what the sheet holds and waits for the outcome.
  static void sendAsShown(SendBottomWidget* sheet) {
    ASSERT_TRUE(sheet->sendButton()->isEnabled())
        << recipientSays(sheet).toStdString() << " / " << amountSays(sheet).toStdString();
    ASSERT_NE(openSummary(sheet), nullptr) << toastText();
    confirmAndUnlock(DemoData::kPassword);
    ASSERT_TRUE(sent()) << toastText();
  }
  static std::string lower(const QString& address) { return address.toLower().toStdString(); }

  // A share link of the wallet web host the program runs against.
  // A distant node: a send's requests take long enough for something to
  // arrive while it goes out.
  struct SlowReplies {
    testnet::TestNetwork& network = app_->network().network();
    SlowReplies() { network.setReplyDelay(std::chrono::milliseconds(700)); }
    ~SlowReplies() { network.setReplyDelay(std::chrono::milliseconds(0)); }
  };
  // A send of 1 ZOR to kZorRecipient, entered and shown in its summary.
  static SendBottomWidget* sendShownInSummary() {
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    EXPECT_NE(sheet, nullptr);
    if (!sheet) return nullptr;
    pasteRecipient(sheet, QString::fromLatin1(kZorRecipient));
    typeAmount(sheet, QStringLiteral("1"));
    EXPECT_NE(openSummary(sheet), nullptr) << toastText();
    return shown<GasDisplayBottomWidget>() ? sheet : nullptr;
  }

  static QString shareLink(const QString& query) {
    return QStringLiteral("https://") + frame::SchemeHosts::current().walletWeb +
           QStringLiteral("/share?") + query;
  }

  struct RefusedLink {
    const char* what;
    QString link;
  };
  // Each link fails with `message` and opens no sheet. A sheet that opens
  // and closes by itself is gone by the time one looks: every route the
  // navigator shows is seen.
  void expectEachOpensNothing(std::initializer_list<RefusedLink> rows, const QString& message) {
    QStringList routes;
    const QMetaObject::Connection watch =
        QObject::connect(&app_->navigator(), &frame::Navigator::routeChanged,
                         [&routes](const QString& top) { routes.push_back(top); });
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      routes.clear();
      QString failure;
      try {
        apptest::await(web::DeepLinkDispatcher::dispatch(&app_->window(), row.link));
      } catch (...) {
        failure = frame::errorText(std::current_exception());
      }
      EXPECT_EQ(failure, message);
      apptest::spin(300ms);
      EXPECT_EQ(shown<SendBottomWidget>(), nullptr) << "no sheet";
      EXPECT_FALSE(routes.contains(QStringLiteral("send"))) << routes.join(u' ').toStdString();
    }
    QObject::disconnect(watch);
  }
};

TEST_F(SendEntriesEndToEndTest, EachRecipientIsRefusedWithItsReasonOrSignedExactlyAsEntered) {
  for (const Coin& sent : coins()) {
    SCOPED_TRACE(sent.what);
    const bool ethereum = sent.digits == 40;
    const QString& a = sent.address;
    const QString other = ethereum ? QString::fromLatin1(kBitcoin)
                                   : QStringLiteral("0x0368560b38e90b750ec4227afe9d4402cd2b143a");
    const QString digits = QString::number(sent.digits);
    // What the text shows, no more: forty digits may as well be two zorvane
    // addresses run together.
    const QString otherChainSays =
        ethereum ? "This is an address of Bitcoin, not of Ethereum, where this coin is sent."
                 : "This is written as an address of Ethereum: 0x and 40 hexadecimal digits. This "
                   "coin is sent on the zorvane chain, where an address has 20, not on Ethereum.";
    const auto tooLong = [&digits](int count) {
      return "Too long: " + QString::number(count) +
             " hexadecimal digits, where an address of this chain has " + digits + ".";
    };
    const QString notAddress =
        "Not an address of this chain: an address is 0x and " + digits +
        " hexadecimal digits (0–9, a–f), with nothing before, after or between them.";
    const QString paymentLink =
        shareLink("wid=" + QString::fromLatin1(sent.id) + "&t=" + a.mid(2) + "&v=0") +
        "\nOpen this link to send to my address with Kesto.";
    const QString hidden = QStringLiteral(
        "This text was not taken: it holds invisible or control characters, which could show "
        "another address than the one it holds.");
    const struct {
      const char* what;
      QString entered;
      bool typed;
      QString shown;  // the field as it then reads
      QString message;
      bool hint = false;  // drawn as a hint, not as a fault
    } rows[] = {
        {"words in front, as copied from a mail", "Send to " + a, false, "Send to " + a,
         notAddress},
        {"a scheme in front", "ethereum:" + a, false, "ethereum:" + a, notAddress},
        {"a payment link as the receive sheet copies it", paymentLink, false, paymentLink,
         "This is a link, not an address. Paste the address alone: 0x and " + digits +
             " hexadecimal digits."},
        {"words after it", a + " thanks!", false, a + " thanks!", notAddress},
        {"another chain's address", other, false, other, otherChainSays},
        {"capitals that are no Ethereum checksum", QString::fromLatin1(kBadChecksum), false,
         QString::fromLatin1(kBadChecksum),
         ethereum ? QStringLiteral("Not a valid checksum: the capital letters of this address do "
                                   "not match it. Copy the address again from where you found it.")
                  : tooLong(40)},
        {"0x twice in what was pasted", "0x0x" + a.mid(2), false, "0x0x" + a.mid(2), notAddress},
        {"0x twice, typed", "0x0x" + a.mid(2), true, "0x0x" + a.mid(2), notAddress},
        {"one digit more, typed", a + "7", true, a + "7", tooLong(sent.digits + 1)},
        {"one digit fewer", a.chopped(1), false, a.chopped(1),
         "Too short: " + QString::number(sent.digits - 1) + " of the " + digits +
             " hexadecimal digits of an address.",
         true},
        {"a letter that is no digit", a.left(10) + "g" + a.mid(11), false,
         a.left(10) + "g" + a.mid(11), notAddress},
        {"a zero-width space inside", a.left(12) + QChar(0x200B) + a.mid(12), false, "", hidden},
        {"a right-to-left override and a line of text", a + QChar(0x202E) + "\nsent by your bank",
         false, "", hidden},
        {"this chain's own scheme in front", "zorvane:" + a, false, "zorvane:" + a, notAddress},
        {"a capital 0X in front", "0X" + a.mid(2), false, "0X" + a.mid(2), notAddress},
        {"a line break inside", a.left(12) + "\n" + a.mid(12), false, a.left(12) + "\n" + a.mid(12),
         notAddress},
        {"a Bitcoin address", QString::fromLatin1(kBitcoin), false, QString::fromLatin1(kBitcoin),
         "This is an address of Bitcoin, not of " +
             (ethereum ? QStringLiteral("Ethereum") : QStringLiteral("the zorvane chain")) +
             ", where this coin is sent."},
        {"nothing: the field emptied", "", true, "",
         "Enter the recipient's address: 0x and " + digits + " hexadecimal digits.", true},
    };
    auto task = openSend(coin(sent.id));
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    ASSERT_NE(sheet, nullptr);
    typeAmount(sheet, QStringLiteral("0.1"));
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      if (row.typed) {
        typeRecipient(sheet, row.entered);
      } else {
        pasteRecipient(sheet, row.entered);
      }
      EXPECT_EQ(sheet->recipientField()->text(), row.shown) << "what was entered, as entered";
      EXPECT_EQ(recipientSays(sheet), row.message);
      EXPECT_EQ(recipientSaysAFault(sheet), !row.hint);
      EXPECT_FALSE(sheet->sendButton()->isEnabled());
    }
    if (ethereum) {
      // A zorvane address is said to be one as an Ethereum address is in a
      // zorvane send, and as a fault too.
      pasteRecipient(sheet, QString::fromLatin1(kZorRecipient));
      EXPECT_EQ(sheet->recipientField()->text(), QString::fromLatin1(kZorRecipient));
      EXPECT_EQ(recipientSays(sheet).toStdString(),
                "This is written as an address of the zorvane chain: 0x and 20 hexadecimal "
                "digits. This coin is sent on Ethereum, where an address has 40, not on the "
                "zorvane chain.");
      EXPECT_TRUE(recipientSaysAFault(sheet));
      EXPECT_FALSE(sheet->sendButton()->isEnabled());
    }
    // An address pasted over the "0x" of another, chosen with the keys: the
    // two run together, shown as they stand.
    const QString second = ethereum ? QStringLiteral("0x00000000000000000000000000000000000000e5")
                                    : QStringLiteral("0x10000000000000020001");
    pasteRecipient(sheet, a);
    QTest::keyClick(sheet->recipientField(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(sheet->recipientField(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(sheet->recipientField(), Qt::Key_Right, Qt::ShiftModifier);
    paste(sheet->recipientField(), second);
    EXPECT_EQ(sheet->recipientField()->text(), second + a.mid(2));
    EXPECT_EQ(recipientSays(sheet), ethereum ? tooLong(80) : otherChainSays);
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    // Enter does nothing while the recipient cannot be sent to.
    QTest::keyClick(sheet->amountField(), Qt::Key_Return);
    apptest::spin(150ms);
    EXPECT_EQ(shown<GasDisplayBottomWidget>(), nullptr);

    // A paste refused over the address, then the address pasted clean over
    // the whole field that already shows it, in capitals (no checksum on
    // either chain) with blanks and line breaks around it: the address,
    // exactly, and the refusal gone.
    pasteRecipient(sheet, a);
    paste(sheet->recipientField(), a.left(12) + QChar(0x200B) + a.mid(12));
    EXPECT_EQ(sheet->recipientField()->text(), a);
    EXPECT_EQ(recipientSays(sheet), hidden);
    QTest::keyClick(sheet->recipientField(), Qt::Key_A, Qt::ControlModifier);
    const QString capitals = "0x" + a.mid(2).toUpper();
    paste(sheet->recipientField(), " \t" + capitals + " \r\n");
    EXPECT_EQ(sheet->recipientField()->text(), capitals);
    EXPECT_EQ(recipientSays(sheet), QString());
    sendAsShown(sheet);
    const Signed tx = lastSigned(sent);
    EXPECT_EQ(tx.to, lower(a));
    EXPECT_EQ(tx.amount, sent.decimals == 6 ? BigInt(100000) : BigInt("100000000000000000"));
    finish();
    apptest::await(std::move(task));
  }
}

TEST_F(SendEntriesEndToEndTest, EachAmountIsRefusedWithItsReasonOrSignedExactlyAsTyped) {
  for (const Coin& sent : coins()) {
    SCOPED_TRACE(sent.what);
    const char* characters =
        "Only the digits 0–9, one decimal point “.” and “,” between groups of three digits, as in "
        "1,000.5, can be in an amount.";
    const struct {
      const char* what;
      std::string entered;
      bool pasted;
      const char* message;
    } rows[] = {
        {"a decimal comma", "1,5", false,
         "“,” only separates groups of three digits, as in 1,000.5. Write decimals after “.”."},
        {"grouping that is no grouping", "1,0000", true,
         "“,” only separates groups of three digits, as in 1,000.5. Write decimals after “.”."},
        {"an exponent", "1e3", false,
         "Write the amount in plain digits, without an exponent (1000, not 1e3)."},
        {"a minus sign", "-5", false, "An amount cannot be negative."},
        {"hexadecimal", "0x10", true, "Write the amount in decimal digits, not in hexadecimal."},
        {"two decimal points", "1.2.3", false, "An amount has at most one decimal point “.”."},
        {"a unit after it", "5 ZOR", true, characters},
        {"full-width digits", "１２", true, characters},
        {"a blank between groups", "1 000", true, characters},
        {"a plus sign", "+5", false, characters},
        {"a decimal point alone", ".", false, characters},
        // A line edit keeps the first 32,767 characters of a paste: "0…01",
        // one coin, without the unit that makes it no amount.
        {"a unit after a paste longer than a line edit keeps", std::string(32766, '0') + "1 ZOR",
         true, characters},
    };
    auto task = openSend(coin(sent.id));
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    ASSERT_NE(sheet, nullptr);
    pasteRecipient(sheet, sent.address);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      const QString entered = QString::fromStdString(row.entered);
      if (row.pasted) {
        pasteAmount(sheet, entered);
      } else {
        typeAmount(sheet, entered);
      }
      EXPECT_EQ(sheet->amountField()->text().toStdString(), row.entered)
          << "what was typed, as typed";
      EXPECT_EQ(amountSays(sheet), QString::fromUtf8(row.message));
      EXPECT_FALSE(sheet->sendButton()->isEnabled());
    }
    // A text with a character that draws as nothing or reorders the others
    // ("1.\u202E52" reads 1.25 and holds 1.52) is not taken at all: the
    // field keeps the amount it had, and that amount is not sent unseen.
    const struct {
      const char* what;
      QString entered;
      bool pasted;
    } refused[] = {
        {"an invisible character inside", QStringLiteral(u"1\u200b5"), true},
        {"a right-to-left override", QStringLiteral(u"1.\u202e52"), true},
        {"an override typed", QStringLiteral(u"\u202e"), false},
    };
    for (const auto& row : refused) {
      SCOPED_TRACE(row.what);
      typeAmount(sheet, QStringLiteral("0.01"));
      ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->sendButton()->isEnabled(); }, 10000));
      if (row.pasted) {
        paste(sheet->amountField(), row.entered);
      } else {
        // A key that gives the character, as a keyboard layout or an input
        // method does.
        QTest::sendKeyEvent(QTest::Click, sheet->amountField(), Qt::Key_unknown, row.entered,
                            Qt::NoModifier);
      }
      EXPECT_EQ(sheet->amountField()->text().toStdString(), "0.01");
      EXPECT_EQ(amountSays(sheet).toStdString(),
                "This text was not taken: it holds invisible or control characters, which could "
                "show another amount than the one it holds.");
      EXPECT_FALSE(sheet->sendButton()->isEnabled());
      // The same amount pasted clean over the whole field is taken.
      QTest::keyClick(sheet->amountField(), Qt::Key_A, Qt::ControlModifier);
      paste(sheet->amountField(), QStringLiteral("0.01"));
      EXPECT_EQ(sheet->amountField()->text().toStdString(), "0.01");
      EXPECT_EQ(amountSays(sheet), QString());
      EXPECT_TRUE(sheet->sendButton()->isEnabled());
    }

    // One digit finer than the coin's unit: the coin's own decimals.
    const QString finer = QStringLiteral("0.") + QString(int(sent.decimals), u'0') + u'1';
    typeAmount(sheet, finer);
    EXPECT_EQ(amountSays(sheet), "This coin can be sent with at most " +
                                     QString::number(sent.decimals) + " decimal places.");
    EXPECT_FALSE(sheet->sendButton()->isEnabled());

    // ".5" is half a coin, as a person means it; it is never 5.
    typeAmount(sheet, QStringLiteral(".5"));
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral(".5"));
    sendAsShown(sheet);
    const Signed tx = lastSigned(sent);
    EXPECT_EQ(tx.to, lower(sent.address));
    EXPECT_EQ(tx.amount, sent.decimals == 6 ? BigInt(500000) : BigInt("500000000000000000"));
    finish();
    apptest::await(std::move(task));
  }
}

// A paste of any length shows whole, with what is wrong with it, while the
// window goes on taking clicks and keys: the field is never cut to spare the
// work, and the work of showing it stays small.
TEST_F(SendEntriesEndToEndTest, AHugePasteShowsWholeWithItsMessageAtOnce) {
  const QString hugeAddress = QStringLiteral("0x") + QStringLiteral("ab").repeated(50000);
  const QString hugeAmount = QStringLiteral("1").repeated(100002);
  const struct {
    const char* what;
    QString pasted;
    std::function<QWidget*(SendBottomWidget*)> field;
    std::function<QString(SendBottomWidget*)> shown;
    std::function<QString(SendBottomWidget*)> says;
    QLabel* (SendBottomWidget::*messageLine)() const;
    QString message;
  } rows[] = {
      {"an address of 100,000 digits", hugeAddress,
       [](SendBottomWidget* s) -> QWidget* { return s->recipientField(); },
       [](SendBottomWidget* s) { return s->recipientField()->text(); }, recipientSays,
       &SendBottomWidget::recipientError,
       QStringLiteral("Too long: 100,000 hexadecimal digits, where an address of this chain has "
                      "20.")},
      {"an amount of 100,002 digits", hugeAmount,
       [](SendBottomWidget* s) -> QWidget* { return s->amountField(); },
       [](SendBottomWidget* s) { return s->amountField()->text(); }, amountSays,
       &SendBottomWidget::amountMessage,
       QStringLiteral("The amount and the fee are more than the balance.")},
  };
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  QScrollArea* scroll = shownScroll();
  ASSERT_NE(scroll, nullptr);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    QWidget* field = row.field(sheet);
    clear(field);
    apptest::settleEvents();
    QElapsedTimer clock;
    clock.start();
    paste(field, row.pasted);
    EXPECT_TRUE(waitUntil([&] { return !row.says(sheet).isEmpty(); }, apptest::kSlowBuild * 2s))
        << "no message after " << clock.elapsed() << " ms";
    // The sheet's layout and paint of the new text are part of the paste.
    apptest::settleEvents();
    EXPECT_LT(clock.elapsed(), 2000 * apptest::kSlowBuild) << "the window stood still";
    EXPECT_EQ(row.shown(sheet), row.pasted) << "what was pasted, as pasted";
    EXPECT_EQ(row.says(sheet), row.message);
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    // The message is in sight, not pushed away under the text.
    const QLabel* line = (sheet->*row.messageLine)();
    const QPoint under = line->mapTo(scroll->viewport(), QPoint(0, line->height()));
    EXPECT_LE(under.y(), scroll->viewport()->height()) << "the message is out of sight";
    // The next key, at the caret the paste left at the end, is taken at once.
    clock.restart();
    QTest::keyClick(field, Qt::Key_Backspace);
    apptest::settleEvents();
    EXPECT_EQ(row.shown(sheet), row.pasted.chopped(1));
    EXPECT_LT(clock.elapsed(), 2000 * apptest::kSlowBuild) << "a key after the paste";
    clear(field);
  }
  closeSheets();
  apptest::await(std::move(task));
}

// The fee list, the summary and the signed transaction carry one figure:
// the gas of the transfer entered, at the chosen price. For the chain's
// coins and every token standard the sheet sends.
TEST_F(SendEntriesEndToEndTest, TheFeeShownIsTheGasLimitTimesThePriceSigned) {
  const struct {
    const char* what;
    data::CoinServiceInfo coin;
    QString recipient;
    const char* amount;
    const char* unit;
    // The amount in the coin's smallest unit, as the transfer must carry it.
    BigInt units;
  } cases[] = {
      {"ZOR", coin(kZor), QStringLiteral("0x0368560b38e90b750ec6"), "1", "ZOR",
       BigInt("1000000000000000000")},
      {"a ZTK20 token", coin(DemoData::kTokenCurrencyId), QStringLiteral("0x0368560b38e90b750ec7"),
       "1", "ZOR", BigInt("1000000000000000000")},
      {"a ZTK21 token", ztk21(), QStringLiteral("0x0368560b38e90b750ec8"), "1", "ZOR",
       BigInt("1000000000000000000")},
      {"Ether", coin(kEther), QStringLiteral("0x00000000000000000000000000000000000000e3"), "0.1",
       "ETH", BigInt("100000000000000000")},
      // A recipient that never held the token: its transfer costs more gas
      // than the list's first figure, a transfer to the sender itself.
      {"an ERC-20 token to a fresh address", coin(kUsd6),
       QStringLiteral("0x00000000000000000000000000000000000000e4"), "1", "ETH", BigInt(1000000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto task = openSend(c.coin);
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    ASSERT_NE(sheet, nullptr);
    pasteRecipient(sheet, c.recipient);
    typeAmount(sheet, QString::fromLatin1(c.amount));
    // The list follows the entry once it has been priced.
    ASSERT_TRUE(waitUntil([sheet] { return sheet->controller()->pricesEntry(); }));
    const QString listed = sheet->feeBox()->currentText();
    GasDisplayBottomWidget* summary = openSummary(sheet);
    ASSERT_NE(summary, nullptr) << toastText();
    const QString feeShown = texts(summary)[3];
    EXPECT_EQ(listed, QStringLiteral("Normal · ") + feeShown) << "the list and the summary agree";
    // Ethereum charges for the gas used, up to the limit: there the summary
    // says its fee is the most the transfer costs.
    const bool ethereum = std::string_view(c.unit) == "ETH";
    ASSERT_EQ(summary->feeNote() != nullptr, ethereum);
    if (ethereum) {
      EXPECT_TRUE(summary->feeNote()->isVisibleTo(summary));
      EXPECT_EQ(summary->feeNote()->text().toStdString(),
                "The fee is the most this transfer can cost: Ethereum charges for the gas the "
                "transfer uses, which can be less.");
    }
    confirmAndUnlock(DemoData::kPassword);
    ASSERT_TRUE(sent()) << toastText();
    const Signed tx = lastSigned(Coin{c.what, c.coin.currencyId->c_str(), c.recipient, "", 0, 18});
    // Each kind of transfer carries the recipient and the amount entered,
    // a token's inside its call.
    EXPECT_EQ(tx.to, lower(c.recipient));
    EXPECT_EQ(tx.amount, c.units);
    // gas limit x price in 10^-18 of the chain's coin, written out by hand.
    const BigInt fee = tx.gasLimit * tx.gasPrice;
    std::string digits = fee.str();
    if (digits.size() < 19) digits.insert(0, 19 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - 18);
    std::string fraction = digits.substr(digits.size() - 18);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const std::string written = whole + (fraction.empty() ? "" : "." + fraction) + " " + c.unit;
    EXPECT_EQ(feeShown.toStdString(), written) << "gas " << tx.gasLimit << " x " << tx.gasPrice;
    finish();
    apptest::await(std::move(task));
  }
}

// A double click on Send, or Enter pressed twice, shows the summary and
// nothing more: the second press lands on a summary that takes no input yet,
// as the password sheet after it.
TEST_F(SendEntriesEndToEndTest, TheSummaryCannotBeSkippedByASecondClickOrEnter) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.sentTransactions().size();
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  pasteRecipient(sheet, QString::fromLatin1(kZorRecipient));
  typeAmount(sheet, QStringLiteral("1"));
  QWidget& window = app_->window();
  const QPoint sendAt = sheet->sendButton()->mapTo(&window, sheet->sendButton()->rect().center());

  const auto secondPressesLandOnNothing = [&](const char* how) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(waitUntil([] { return shown<GasDisplayBottomWidget>() != nullptr; }, 20s));
    GasDisplayBottomWidget* summary = shown<GasDisplayBottomWidget>();
    // The second click of a double click, where Send was; then on the
    // summary's own button; then Enter.
    QTest::mouseClick(&window, Qt::LeftButton, {}, sendAt);
    QTest::mouseClick(summary->okButton(), Qt::LeftButton);
    QTest::keyClick(summary->okButton(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([summary] { return apptest::takesInput(summary); }));
    apptest::spin(100ms);
    EXPECT_EQ(shown<GasDisplayBottomWidget>(), summary) << "the summary is still up";
    EXPECT_EQ(shown<PasswordBottomWidget>(), nullptr) << "no password was asked";
  };

  // A double click on Send: its first press turns it off until the summary
  // is done.
  QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
  EXPECT_FALSE(sheet->sendButton()->isEnabled());
  QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
  secondPressesLandOnNothing("double click");
  closeSummary();

  // Enter twice in the amount field.
  QTest::keyClick(sheet->amountField(), Qt::Key_Return);
  QTest::keyClick(sheet->amountField(), Qt::Key_Return);
  secondPressesLandOnNothing("double Enter");

  // Once up, the summary confirms; the password sheet then takes no key at
  // first either: what is typed into it at once is not taken.
  // A summary skipped above is gone: stop here rather than click nothing.
  GasDisplayBottomWidget* summary = shown<GasDisplayBottomWidget>();
  ASSERT_NE(summary, nullptr) << "the summary was not up";
  QTest::mouseClick(summary->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([] { return shown<PasswordBottomWidget>() != nullptr; }));
  auto* password = shown<PasswordBottomWidget>();
  QTest::keyClicks(password->passwordField()->lineEdit(), QString::fromLatin1(DemoData::kPassword));
  QTest::keyClick(password->passwordField()->lineEdit(), Qt::Key_Return);
  if (!apptest::takesInput(password)) {
    EXPECT_TRUE(password->passwordField()->lineEdit()->text().isEmpty());
  }
  ASSERT_TRUE(waitUntil([password] { return apptest::takesInput(password); }));
  apptest::spin(100ms);
  EXPECT_EQ(shown<PasswordBottomWidget>(), password);
  EXPECT_EQ(node.sentTransactions().size(), before) << "nothing was signed";
  closeSheets();
  apptest::await(std::move(task));
}

// A payment link that arrives during a send waits, with a notice, until that
// send is done; it never covers the sheet with another coin and recipient.
TEST_F(SendEntriesEndToEndTest, ALinkArrivingDuringASendWaitsForItsTurn) {
  auto first = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  pasteRecipient(sheet, QString::fromLatin1(kZorRecipient));
  const QString link = QStringLiteral(
      "zorvane://transaction?wid=010000000002&t=00000000000000000000000000000000000000e5&v="
      "de0b6b3a7640000");
  ASSERT_TRUE(apptest::await(web::DeepLinkDispatcher::dispatch(&app_->window(), link)));
  apptest::spin(200ms);
  EXPECT_EQ(shown<SendBottomWidget>(), sheet) << "the send under way stays on top";
  EXPECT_EQ(sheet->recipientField()->text(), QString::fromLatin1(kZorRecipient));
  EXPECT_NE(std::find(shownTexts_.begin(), shownTexts_.end(),
                      QStringLiteral("A payment link arrived. It opens when this send is "
                                     "finished or cancelled.")),
            shownTexts_.end())
      << toastText();
  const auto& notice = frame::Feedback::instance().current();
  ASSERT_TRUE(notice.has_value());
  EXPECT_GE(notice->duration, 5s) << "stays long enough to be read";

  // Done with the first send: the link's sheet opens, with its own recipient.
  auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
  ASSERT_NE(frame, nullptr);
  QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("sheetClose")), Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(first)), QStringLiteral("onClose"));
  ASSERT_TRUE(sendSheetReady()) << toastText();
  SendBottomWidget* next = shown<SendBottomWidget>();
  EXPECT_NE(next, sheet);
  EXPECT_EQ(next->recipientField()->text(),
            QStringLiteral("0x00000000000000000000000000000000000000e5"));
  EXPECT_EQ(next->amountField()->text(), QStringLiteral("1"));
  closeSheets();
}

// A link that arrives while the summary or the password is asked waits
// behind them, with its notice, and never takes their place: closing the
// password sheet then ends that send quietly, and only once its sheet is
// closed do the links open, one after the other, each with its own
// recipient and amount.
TEST_F(SendEntriesEndToEndTest, LinksArrivingWhileTheSummaryOrThePasswordIsAskedWaitBehindThem) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.sentTransactions().size();
  const QString notice =
      QStringLiteral("A payment link arrived. It opens when this send is finished or cancelled.");
  const auto noticesShown = [&notice] {
    return std::count(shownTexts_.begin(), shownTexts_.end(), notice);
  };
  auto first = openSend(DemoData::kTokenCurrencyId);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  pasteRecipient(sheet, QString::fromLatin1(kZorRecipient));
  typeAmount(sheet, QStringLiteral("1"));
  GasDisplayBottomWidget* summary = openSummary(sheet);
  ASSERT_NE(summary, nullptr) << toastText();

  const auto linkTo = [](const char* digits, const char* units) {
    return QStringLiteral("zorvane://transaction?wid=000000000001&t=") +
           QString::fromLatin1(digits) + QStringLiteral("&v=") + QString::fromLatin1(units);
  };
  ASSERT_TRUE(apptest::await(web::DeepLinkDispatcher::dispatch(
      &app_->window(), linkTo("0000000000000b0b0002", "1bc16d674ec80000"))));
  apptest::spin(200ms);
  EXPECT_EQ(shown<GasDisplayBottomWidget>(), summary) << "the summary stays on top";
  EXPECT_EQ(noticesShown(), 1) << toastText();

  QTest::mouseClick(summary->okButton(), Qt::LeftButton);
  PasswordBottomWidget* password = nullptr;
  ASSERT_TRUE(waitUntil([&password] {
    password = shown<PasswordBottomWidget>();
    return password && apptest::takesInput(password);
  }));
  ASSERT_TRUE(apptest::await(web::DeepLinkDispatcher::dispatch(
      &app_->window(), linkTo("0000000000000b0b0003", "29a2241af62c0000"))));
  apptest::spin(200ms);
  EXPECT_EQ(shown<PasswordBottomWidget>(), password) << "the password sheet stays on top";
  EXPECT_TRUE(waitUntil([&] { return noticesShown() == 2; })) << toastText();

  // Left with Esc: the send ends as quietly as without a link waiting, the
  // form as it was.
  shownTexts_.clear();
  QTest::keyClick(password->passwordField()->lineEdit(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil(
      [sheet] { return shown<SendBottomWidget>() == sheet && !sheet->controller()->isBusy(); }));
  apptest::spin(300ms);
  EXPECT_TRUE(shownTexts_.empty()) << toastText();
  EXPECT_EQ(sheet->recipientField()->text(), QString::fromLatin1(kZorRecipient));
  EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("1"));
  EXPECT_EQ(node.sentTransactions().size(), before) << "nothing was signed";

  auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
  ASSERT_NE(frame, nullptr);
  QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("sheetClose")), Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(first)), QStringLiteral("onClose"));
  const struct {
    const char* recipient;
    const char* amount;
  } opened[] = {{"0x0000000000000b0b0002", "2"}, {"0x0000000000000b0b0003", "3"}};
  for (const auto& link : opened) {
    SCOPED_TRACE(link.recipient);
    ASSERT_TRUE(sendSheetReady()) << toastText();
    SendBottomWidget* next = shown<SendBottomWidget>();
    EXPECT_NE(next, sheet);
    EXPECT_EQ(next->recipientField()->text(), QString::fromLatin1(link.recipient));
    EXPECT_EQ(next->amountField()->text(), QString::fromLatin1(link.amount));
    frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("sheetClose")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([next] { return shown<SendBottomWidget>() != next; }));
  }
  closeSheets();
}

// However the password sheet is left, the send ends as a person meant it:
// nothing signed, nothing said (no "No password was entered."), and the form
// as it was, ready to send again.
TEST_F(SendEntriesEndToEndTest, LeavingThePasswordSheetAnyWayEndsTheSendQuietly) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.sentTransactions().size();
  const struct {
    const char* how;
    std::function<void(frame::SheetFrame*)> leave;
  } ways[] = {
      {"Esc", [](frame::SheetFrame* frame) { QTest::keyClick(frame, Qt::Key_Escape); }},
      {"its close mark",
       [](frame::SheetFrame* frame) {
         QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("sheetClose")),
                           Qt::LeftButton);
       }},
      {"the backdrop",
       [](frame::SheetFrame* frame) {
         QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(2, 2));
       }},
  };
  auto task = openSend(DemoData::kTokenCurrencyId);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  pasteRecipient(sheet, QString::fromLatin1(kZorRecipient));
  typeAmount(sheet, QStringLiteral("1"));
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    ASSERT_NE(openSummary(sheet), nullptr) << toastText();
    QTest::mouseClick(shown<GasDisplayBottomWidget>()->okButton(), Qt::LeftButton);
    PasswordBottomWidget* password = nullptr;
    ASSERT_TRUE(waitUntil([&password] {
      password = shown<PasswordBottomWidget>();
      return password && apptest::takesInput(password);
    }));
    QTest::keyClicks(password->passwordField()->lineEdit(), QStringLiteral("Demo-"));
    shownTexts_.clear();
    way.leave(shownFrame());
    ASSERT_TRUE(waitUntil(
        [sheet] { return shown<SendBottomWidget>() == sheet && !sheet->controller()->isBusy(); }));
    apptest::spin(300ms);
    EXPECT_TRUE(shownTexts_.empty()) << toastText();
    EXPECT_FALSE(frame::Feedback::instance().current().has_value()) << toastText();
    EXPECT_EQ(sheet->recipientField()->text(), QString::fromLatin1(kZorRecipient));
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(sheet->sendButton()->isEnabled());
  }
  EXPECT_EQ(node.sentTransactions().size(), before) << "nothing was signed";
  closeSheets();
  apptest::await(std::move(task));
}

// A link that arrives while a send is being signed and sent leaves that send
// as it was: its veil stays up (the link's notice waits for it to go), and
// the person's ways out of the sheet do nothing until the outcome shows, so
// the hash of what went out is seen and the link's sheet comes only after.
TEST_F(SendEntriesEndToEndTest, ALinkArrivingWhileASendGoesOutLeavesThatSendAsItWas) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.acceptedTransactions().size();
  auto first = openSend(kZor);
  SendBottomWidget* sheet = sendShownInSummary();
  ASSERT_NE(sheet, nullptr);
  const SlowReplies slow;
  app_->window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  confirmAndUnlock(DemoData::kPassword);
  ASSERT_TRUE(waitUntil([sheet] { return sheet->controller()->isSending(); }));
  // While it goes out no control is marked as if about to be used: the
  // keyboard is with the sheet itself, or nowhere (it fell to the account
  // box, ringed).
  QWidget* focused = QApplication::focusWidget();
  EXPECT_TRUE(focused == nullptr || focused == sheet) << focused->metaObject()->className();
  auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->content(), sheet);
  const QString notice =
      QStringLiteral("A payment link arrived. It opens when this send is finished or cancelled.");
  const QString link = QStringLiteral(
      "zorvane://transaction?wid=010000000002&t=00000000000000000000000000000000000000e5&v="
      "de0b6b3a7640000");
  ASSERT_TRUE(apptest::await(web::DeepLinkDispatcher::dispatch(&app_->window(), link)));
  apptest::spin(100ms);
  ASSERT_TRUE(sheet->controller()->isSending()) << "the send ended before the link came";
  EXPECT_TRUE(frame::Feedback::instance().isProgress()) << "the send's veil was taken down";
  EXPECT_EQ(std::count(shownTexts_.begin(), shownTexts_.end(), notice), 0) << toastText();

  // Esc, the close control and the backdrop, each as if nothing covered them.
  QTest::keyClick(frame, Qt::Key_Escape);
  QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("sheetClose")), Qt::LeftButton);
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(2, 2));
  apptest::settleEvents();
  EXPECT_EQ(shown<SendBottomWidget>(), sheet) << "the sheet of the send under way was closed";

  ASSERT_TRUE(sent()) << toastText();
  EXPECT_EQ(node.acceptedTransactions().size(), before + 1);
  EXPECT_EQ(sheet->hashText()->text().toStdString(), node.acceptedTransactions().back().hash);
  EXPECT_TRUE(waitUntil([&] {
    return std::count(shownTexts_.begin(), shownTexts_.end(), notice) == 1;
  })) << toastText();

  // Left once seen, with Enter on Done: the link's own sheet, with its own
  // recipient and amount, takes no key for a moment once it can send, so an
  // Enter meant for the outcome that comes as its fees arrive sends nothing.
  sheet->doneButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(sheet->doneButton(), Qt::Key_Return);
  EXPECT_TRUE(apptest::await(std::move(first)).has_value());
  SendBottomWidget* opened = nullptr;
  ASSERT_TRUE(waitUntil([&opened] {
    opened = shown<SendBottomWidget>();
    return opened && opened->sendButton()->isEnabled();
  })) << toastText();
  QTest::keyClick(opened->amountField(), Qt::Key_Return);
  apptest::spin(100ms);
  EXPECT_EQ(shown<GasDisplayBottomWidget>(), nullptr) << "the second Enter asked to send";
  ASSERT_TRUE(sendSheetReady()) << toastText();
  SendBottomWidget* next = shown<SendBottomWidget>();
  EXPECT_NE(next, sheet);
  EXPECT_EQ(next->recipientField()->text(),
            QStringLiteral("0x00000000000000000000000000000000000000e5"));
  EXPECT_EQ(next->amountField()->text(), QStringLiteral("1"));
  closeSheets();
}

// The window does not close under a send going out, by its close button or
// by Ctrl+Q: the wallet would end with the transfer perhaps sent, unseen.
// It says why under the send's progress, which stays up, and closes as
// usual once the outcome shows.
TEST_F(SendEntriesEndToEndTest, TheWindowStaysOpenWhileASendGoesOut) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.acceptedTransactions().size();
  auto first = openSend(kZor);
  SendBottomWidget* sheet = sendShownInSummary();
  ASSERT_NE(sheet, nullptr);
  const SlowReplies slow;
  // Closed for real at the end: the test's window is shown again after.
  QApplication::setQuitOnLastWindowClosed(false);
  struct ShownAgain {
    ~ShownAgain() {
      app_->window().show();
      QApplication::setQuitOnLastWindowClosed(true);
    }
  } shownAgain;
  confirmAndUnlock(DemoData::kPassword);
  ASSERT_TRUE(waitUntil([sheet] { return sheet->controller()->isSending(); }));

  const QString reason =
      QStringLiteral("A transfer is being sent. The wallet can be closed once its result shows.");
  const auto progressText = [] {
    const auto& current = frame::Feedback::instance().current();
    return current && current->kind == frame::Feedback::Kind::Progress ? current->text : QString();
  };
  // The keys go to the window the desktop has made active.
  app_->window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  QTest::keyClick(&app_->window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(progressText().endsWith(QStringLiteral("\n\n") + reason))
      << progressText().toStdString();
  EXPECT_FALSE(app_->window().close()) << "the close button's request was granted";
  ASSERT_TRUE(sheet->controller()->isSending()) << "the send ended before the closes came";
  EXPECT_TRUE(app_->window().isVisible());
  EXPECT_TRUE(frame::Feedback::instance().isVeiled()) << "the send's veil was taken down";
  EXPECT_EQ(progressText().count(reason), 1) << "said once, however often asked";

  ASSERT_TRUE(sent()) << toastText();
  EXPECT_EQ(node.acceptedTransactions().size(), before + 1);
  EXPECT_EQ(sheet->hashText()->text().toStdString(), node.acceptedTransactions().back().hash);
  QTest::keyClick(&app_->window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(app_->window().isVisible())
      << "Ctrl+Q did not close the window once the send was done";
  QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
  EXPECT_TRUE(apptest::await(std::move(first)).has_value());
}

// A link whose amount is no hexadecimal number opens no sheet: read as 0 it
// would show an amount the link never gave.
TEST_F(SendEntriesEndToEndTest, ALinkWhoseAmountIsNoHexadecimalNumberOpensNothing) {
  const QString head =
      QStringLiteral("zorvane://transaction?wid=000000000001&t=0000000000000b0b0001");
  expectEachOpensNothing(
      {
          {"a decimal fraction", head + QStringLiteral("&v=.5")},
          {"a minus sign", head + QStringLiteral("&v=-1")},
          {"the 0x prefix", head + QStringLiteral("&v=0x10")},
          {"a line break inside", head + QStringLiteral("&v=1%0A2")},
          {"a token's link, a right-to-left override after the digits",
           QStringLiteral("zorvane://contract?walletId=") + QString::fromLatin1(kZtk21) +
               QStringLiteral("&to=0x0000000000000b0b0001&value=de0b6b3a7640000%E2%80%AE")},
      },
      QStringLiteral("The link's amount is not a number the wallet can read, so "
                     "nothing was opened."));

  // Hexadecimal digits that look like an exponent are still hexadecimal:
  // 0x1e3 units, shown to the last digit.
  ASSERT_TRUE(apptest::await(
      web::DeepLinkDispatcher::dispatch(&app_->window(), head + QStringLiteral("&v=1e3"))));
  ASSERT_TRUE(sendSheetReady()) << toastText();
  EXPECT_EQ(shown<SendBottomWidget>()->amountField()->text(),
            QStringLiteral("0.000000000000000483"));
  closeSheets();
}

// A link that names no amount opens the sheet with the amount field empty,
// its grey placeholder showing: never a 0 the link did not give.
TEST_F(SendEntriesEndToEndTest, ALinkWithoutAnAmountLeavesTheAmountFieldEmpty) {
  const QString links[] = {
      QStringLiteral("zorvane://transaction?wid=000000000001&t=0000000000000b0b0001"),
      QStringLiteral("zorvane://contract?walletId=000000000001&to=0000000000000b0b0001&value="),
      shareLink(QStringLiteral("wid=000000000001&t=0000000000000b0b0001")),
  };
  for (const QString& link : links) {
    SCOPED_TRACE(link.toStdString());
    ASSERT_TRUE(apptest::await(web::DeepLinkDispatcher::dispatch(&app_->window(), link)));
    ASSERT_TRUE(sendSheetReady()) << toastText();
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    EXPECT_EQ(sheet->recipientField()->text(), QStringLiteral("0x0000000000000b0b0001"));
    EXPECT_EQ(sheet->amountField()->text(), QString());
    EXPECT_EQ(sheet->amountField()->placeholderText(), QStringLiteral("0"));
    closeSheets();
  }
}

// A link whose recipient is not exactly an address of its coin's chain opens
// no sheet at all: nothing of it is drawn, and it says why.
TEST_F(SendEntriesEndToEndTest, ALinkWhoseRecipientIsNotExactlyAnAddressOpensNothing) {
  expectEachOpensNothing(
      {
          {"a short address, never padded",
           QStringLiteral("zorvane://transaction?wid=000000000001&t=b0b0001&v=1")},
          {"one digit more",
           QStringLiteral("zorvane://transaction?wid=000000000001&t=0000000000000b0b00011&v=1")},
          {"an Ethereum address for ZOR",
           QStringLiteral("zorvane://transaction?wid=000000000001&t="
                          "0368560b38e90b750ec4227afe9d4402cd2b143a&v=1")},
          {"a zorvane address for Ether",
           QStringLiteral("zorvane://transaction?wid=010000000002&t=0368560b38e90b750ec4&v=1")},
          // A ZTK token's link is read by its own chain's rule, whichever
          // name it goes by.
          {"an Ethereum address for a ZTK token",
           QStringLiteral("zorvane://contract?walletId=") +
               QString::fromLatin1(DemoData::kTokenCurrencyId) +
               QStringLiteral("&to=0x0368560b38e90b750ec4227afe9d4402cd2b143a&value=1")},
          {"one digit fewer for a ZTK token",
           shareLink("wid=" + QString::fromLatin1(DemoData::kTokenCurrencyId) +
                     "&t=000000000000b0b0001&v=1")},
          {"a zero-width space in a ZTK token's recipient",
           QStringLiteral("zorvane://transaction?wid=") + QString::fromLatin1(kZtk21) +
               QStringLiteral("&t=0000000000%E2%80%8B000b0b0001&v=1")},
          {"a right-to-left override and a line break",
           QStringLiteral(
               "zorvane://transaction?wid=000000000001&t=0000000000000b0b0001%E2%80%AE%0A"
               "sent%20by%20your%20bank&v=1")},
          {"words around it",
           QStringLiteral(
               "zorvane://transaction?wid=000000000001&t=to%200000000000000b0b0001&v=1")},
          {"a bad checksum", QStringLiteral("zorvane://transaction?wid=010000000002&t=") +
                                 QString::fromLatin1(kBadChecksum).mid(2) + QStringLiteral("&v=1")},
          // Bitcoin cannot be sent from here, yet its sheet would draw the text
          // before it closed.
          {"a line of text after a Bitcoin address",
           QStringLiteral("zorvane://transaction?wid=020000000003&t=") +
               QString::fromLatin1(kBitcoin) + QStringLiteral("%0Asent%20by%20your%20bank&v=1")},
          {"words for Bitcoin",
           QStringLiteral("zorvane://transaction?wid=020000000003&t=call%20us&v=1")},
          {"a Bitcoin address with one character changed",
           QStringLiteral("zorvane://transaction?wid=020000000003&t=") +
               QString::fromLatin1(kBitcoin).chopped(1) + QStringLiteral("U&v=1")},
          {"a zorvane address for Bitcoin",
           QStringLiteral("zorvane://transaction?wid=020000000003&t=0000000000000b0b0001&v=1")},
          // Whatever follows an address is no part of it.
          {"a line break after the address",
           QStringLiteral("zorvane://transaction?wid=000000000001&t=0000000000000b0b0001%0A&v=1")},
          {"a blank after the address",
           shareLink(QStringLiteral("wid=000000000001&t=0000000000000b0b0001+&v=1"))},
      },
      QStringLiteral("The link's recipient is not an address of its coin's chain, so "
                     "nothing was opened."));
}

// A link that names its coin, its recipient or its amount twice opens no
// sheet: whichever were shown, the link may have meant the other. It says
// so, rather than blame a recipient or an amount that may each be fine.
TEST_F(SendEntriesEndToEndTest, ALinkThatNamesAFieldTwiceOpensNothing) {
  expectEachOpensNothing(
      {
          {"a share link's recipient twice",
           shareLink(QStringLiteral(
               "wid=000000000001&t=0000000000000b0b0001&t=0000000000000b0b0002&v=1"))},
          {"the same recipient twice",
           shareLink(QStringLiteral(
               "wid=000000000001&t=0000000000000b0b0001&t=0000000000000b0b0001&v=1"))},
          {"the recipient under both names",
           QStringLiteral("zorvane://transaction?wid=000000000001&to=0000000000000b0b0001"
                          "&t=0000000000000b0b0002&v=1")},
          {"the coin under both names",
           QStringLiteral("zorvane://transaction?walletId=010000000002&wid=000000000001"
                          "&t=0000000000000b0b0001&v=1")},
          {"the amount twice",
           QStringLiteral("zorvane://transaction?wid=000000000001&t=0000000000000b0b0001"
                          "&v=1&v=de0b6b3a7640000")},
          {"the amount under both names",
           QStringLiteral("zorvane://transaction?wid=000000000001&t=0000000000000b0b0001"
                          "&value=1&v=2")},
          {"a share link's amount twice",
           shareLink(QStringLiteral("wid=000000000001&t=0000000000000b0b0001&v=1&v=ffff"))},
      },
      QStringLiteral("The link gives its coin, recipient or amount more than once, so which one "
                     "is meant cannot be told. Nothing was opened."));
}

// A message that grows under a field, in a window as narrow as a phone's and
// in the program's own font: the sheet grows with it while the window has
// room, so the send button stays in sight and nothing scrolls.
TEST_F(SendEntriesEndToEndTest, ASheetGrowsWithItsMessagesWhileTheWindowHasRoom) {
  struct Narrow {
    QSize size = app_->window().size();
    QFont font = QApplication::font();
    Narrow() {
      QApplication::setFont(frame::Theme::font());
      app_->window().resize(460, 990);
      apptest::settleEvents();
    }
    ~Narrow() {
      closeSheets();
      app_->window().resize(size);
      QApplication::setFont(font);
    }
  } narrow;
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  frame::SheetFrame* frame = shownFrame();
  QScrollArea* scroll = shownScroll();
  ASSERT_NE(scroll, nullptr);
  pasteRecipient(sheet, QStringLiteral("ethereum:0x0000000000000b0b0001"));
  apptest::settleEvents();
  apptest::spin(100ms);
  ASSERT_FALSE(sheet->recipientError()->text().isEmpty());
  EXPECT_LT(frame->panel()->height(), frame->height() - frame::SheetHost::kTopGap)
      << "room was left";
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "the sheet scrolls";
  const QPoint button = sheet->sendButton()->mapTo(scroll->viewport(), QPoint(0, 0));
  EXPECT_LE(button.y() + sheet->sendButton()->height(), scroll->viewport()->height())
      << "the send button is out of sight";
  closeSheets();
  apptest::await(std::move(task));
}

}  // namespace
}  // namespace zw::sheets
