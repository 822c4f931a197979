// Sends through the real main window on the local test network and ganache:
// the send sheet, the summary, the password sheet, the core's signing and
// sending, and what the chain then holds. Everything a person does here is
// done with keys, clicks and the clipboard.
#include "chain_client/crypto/hash.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "sheets/send_sheet_fixture.h"
#include "support/keyboard.h"
#include "testnet/gas_station.h"

namespace zw::sheets {
namespace {

class SendEndToEndTest : public SendSheetFixture {};

TEST_F(SendEndToEndTest, ZorReachesTheNodeWithExactlyTheTypedAmountAndTheOutcomeShowsItsHash) {
  testnet::ZorNode& node = app_->network().node(1);
  const std::string account = wallet_.getZorId();
  node.setSigner(account, wallet_.pubHash);
  node.setMaterials(account, {{"chainId", 7}, {"forkId", 2}, {"nonce", "0x0"}});
  node.verifyTransactions(7, 2);

  auto task = openSend(kZor);
  // The fee the list offers is the figure the summary then shows.
  EXPECT_EQ(shown<SendBottomWidget>()->feeBox()->currentText(), QStringLiteral("Normal · 0.0049 ZOR"));
  const auto summary = send(QString::fromLatin1(kZorRecipient), "1000.5", DemoData::kPassword);
  ASSERT_EQ(summary.size(), 5u);
  EXPECT_EQ(summary[0], QString::fromStdString(account));
  EXPECT_EQ(summary[1], QString::fromLatin1(kZorRecipient));
  EXPECT_EQ(summary[2], QStringLiteral("1,000.5 ZOR"));
  EXPECT_EQ(summary[3], QStringLiteral("0.0049 ZOR"));
  EXPECT_EQ(summary[4], QStringLiteral("1,000.5049 ZOR")) << "the total of a chain's coin";
  ASSERT_TRUE(sent()) << toastText();

  // While it was sent, the unlock overlay gave way to the sending one.
  const auto checking = std::find(shownTexts_.begin(), shownTexts_.end(),
                                  QStringLiteral("Checking the password…"));
  ASSERT_NE(checking, shownTexts_.end()) << toastText();
  EXPECT_NE(std::find(checking, shownTexts_.end(), QStringLiteral("Sending the transaction…")),
            shownTexts_.end())
      << toastText();

  const auto accepted = node.acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].to, kZorRecipient);
  EXPECT_EQ(accepted[0].value, BigInt("1000500000000000000000"));
  EXPECT_EQ(accepted[0].gasPrice, BigInt("100000000000"));

  // The outcome: the whole hash, as text a person can select and copy.
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  const QString hash = QString::fromStdString(accepted[0].hash);
  frame::SelectableText* hashText = sheet->hashText();
  EXPECT_EQ(hashText->text(), hash);
  EXPECT_TRUE(hashText->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_LE(hashText->document()->size().height(), hashText->viewport()->height() + 1)
      << "every line of the hash shows";
  EXPECT_FALSE(frame::Feedback::instance().isProgress());
  QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), hash);
  QTest::mouseClick(sheet->explorerButton(), Qt::LeftButton);
  ASSERT_EQ(opener_->opened.size(), 1u);
  EXPECT_TRUE(opener_->opened[0].path().endsWith(QStringLiteral("/v2/main_tx_detail/") + hash))
      << opener_->opened[0].toString().toStdString();
  EXPECT_FALSE(sheet->sendButton()->isVisibleTo(sheet)) << "nothing to send twice";
  finish();
  EXPECT_EQ(apptest::await(std::move(task)), hash);
}

TEST_F(SendEndToEndTest, EveryWayOfEnteringARecipientSignsExactlyThatAddress) {
  // Each address begins with 0 after its "0x": a prefix taken for a digit
  // would shift it and drop its last digit.
  const QString zorAddress = QStringLiteral("0x0368560b38e90b750ec4");
  const QString ethAddress = QStringLiteral("0x0368560b38e90b750ec4227afe9d4402cd2b143a");
  const QString other = QStringLiteral("0x") + QString(40, u'7');
  struct Path {
    const char* what;
    std::function<void(SendBottomWidget*, const QString&)> enter;
  };
  const Path paths[] = {
      {"typed whole",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         QTest::keyClicks(s->recipientField(), a);
       }},
      {"typed without its 0x",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         QTest::keyClicks(s->recipientField(), a.mid(2));
       }},
      {"pasted with its 0x into the empty field",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         paste(s->recipientField(), a);
       }},
      {"pasted without its 0x",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         paste(s->recipientField(), a.mid(2));
       }},
      {"pasted with a trailing newline",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         paste(s->recipientField(), a + QLatin1Char('\n'));
       }},
      {"pasted with a trailing space",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         paste(s->recipientField(), a + QLatin1Char(' '));
       }},
      {"pasted over an empty selection of all",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         QTest::keyClick(s->recipientField(), Qt::Key_A, Qt::ControlModifier);
         paste(s->recipientField(), a);
       }},
      {"pasted over a selected address",
       [other](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         paste(s->recipientField(), other);
         QTest::keyClick(s->recipientField(), Qt::Key_A, Qt::ControlModifier);
         paste(s->recipientField(), a);
       }},
      // The field's "0x" in front of a digit gives way to the address's own.
      {"a digit typed and deleted, then the address pasted with its 0x",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         QTest::keyClicks(s->recipientField(), QStringLiteral("7"));
         QTest::keyClick(s->recipientField(), Qt::Key_Backspace);
         paste(s->recipientField(), a);
       }},
      {"0x typed, then the digits pasted",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->recipientField());
         QTest::keyClicks(s->recipientField(), QStringLiteral("0x"));
         paste(s->recipientField(), a.mid(2));
       }},
      {"typed after Tab",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->amountField());
         QTest::keyClick(s->amountField(), Qt::Key_Tab, Qt::ShiftModifier);
         QTest::keyClicks(s->recipientField(), a);
       }},
      {"typed without its 0x after Tab",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->amountField());
         QTest::keyClick(s->amountField(), Qt::Key_Tab, Qt::ShiftModifier);
         QTest::keyClicks(s->recipientField(), a.mid(2));
       }},
      {"pasted after Tab",
       [](SendBottomWidget* s, const QString& a) {
         clickInto(s->amountField());
         QTest::keyClick(s->amountField(), Qt::Key_Tab, Qt::ShiftModifier);
         paste(s->recipientField(), a);
       }},
  };
  const std::pair<const char*, QString> chains[] = {{kZor, zorAddress}, {kEther, ethAddress}};
  for (const auto& [id, address] : chains) {
    testnet::ZorNode& node = app_->network().node(1);
    const size_t zorBefore = node.sentTransactions().size();
    auto task = openSend(id);
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    ASSERT_NE(sheet, nullptr);
    typeAmount(sheet, QStringLiteral("0.01"));
    for (const Path& path : paths) {
      SCOPED_TRACE(std::string(id) + ": " + path.what);
      clearRecipient(sheet);
      ASSERT_EQ(sheet->recipientField()->text(), QString());
      path.enter(sheet, address);
      EXPECT_EQ(sheet->recipientField()->text(), address);
      EXPECT_FALSE(sheet->recipientError()->isVisibleTo(sheet));
      ASSERT_TRUE(sheet->sendButton()->isEnabled());
      // What the summary shows is what would be signed; closing it signs nothing.
      GasDisplayBottomWidget* summary = openSummary(sheet);
      ASSERT_NE(summary, nullptr) << toastText();
      EXPECT_EQ(texts(summary)[1], address);
      closeSummary();
    }
    EXPECT_EQ(shown<PasswordBottomWidget>(), nullptr);
    EXPECT_EQ(node.sentTransactions().size(), zorBefore);
    closeSheets();
    apptest::await(std::move(task));
  }
}

TEST_F(SendEndToEndTest, AnAmountThatCannotBeSentKeepsSendingOffAndSaysWhy) {
  const struct {
    const char* coin;
    const char* recipient;
    const char* amount;
    const char* message;  // empty: the amount can be sent
  } cases[] = {
      {kZor, kZorRecipient, "", "Enter the amount to send."},
      {kZor, kZorRecipient, "0", "The amount must be more than 0."},
      {kZor, kZorRecipient, "0.000", "The amount must be more than 0."},
      {kZor, kZorRecipient, "5000", "The amount and the fee are more than the balance."},
      // The whole balance of 1,250.5 leaves nothing for the fee.
      {kZor, kZorRecipient, "1250.5", "The amount and the fee are more than the balance."},
      {kZor, kZorRecipient, "1250.4951", ""},
      {DemoData::kTokenCurrencyId, kZorRecipient, "300.5", "The amount is more than the balance."},
      {DemoData::kTokenCurrencyId, kZorRecipient, "300", ""},
      {kEther, "0x00000000000000000000000000000000000000e2", "2",
       "The amount and the fee are more than the balance."},
      {kUsd6, "0x00000000000000000000000000000000000000e2", "6",
       "The amount is more than the balance."},
      {kUsd6, "0x00000000000000000000000000000000000000e2", "4", ""},
  };
  // The rows are worked from a balance of 1,250.5 ZOR, which the sends of
  // the tests before spent from (the sheet refreshes the balances a send
  // moved): the nodes and the stored row go back to it.
  for (int n = 1; n <= app_->network().nodeCount(); ++n) {
    app_->network().node(n).setBalance(DemoData::wallets()[0].zorAccount, "0x43ca2c749129fa0000");
  }
  apptest::await(services::refreshData());
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.sentTransactions().size();
  std::string openFor;
  std::optional<QCoro::Task<std::optional<QString>>> task;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.coin) + " " + c.amount);
    if (openFor != c.coin) {
      closeSheets();
      if (task) apptest::await(std::move(*task));
      task.emplace(openSend(c.coin));
      openFor = c.coin;
      SendBottomWidget* sheet = shown<SendBottomWidget>();
      ASSERT_NE(sheet, nullptr);
      typeRecipient(sheet, QString::fromLatin1(c.recipient).mid(2));
    }
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    typeAmount(sheet, QString::fromLatin1(c.amount));
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(sheet->sendButton()->isEnabled(), message.isEmpty());
    EXPECT_EQ(sheet->amountMessage()->isVisibleTo(sheet), !message.isEmpty());
    if (!message.isEmpty()) {
      EXPECT_EQ(sheet->amountMessage()->text(), message);
    }
    // Enter in the amount field is the send button: nothing happens either.
    QTest::keyClick(sheet->amountField(), Qt::Key_Return);
    if (!message.isEmpty()) {
      apptest::spin(200ms);
      EXPECT_EQ(shown<GasDisplayBottomWidget>(), nullptr) << "nothing was asked";
    } else {
      ASSERT_TRUE(waitUntil([] { return shown<GasDisplayBottomWidget>() != nullptr; }, 20s));
      closeSummary();
    }
  }
  closeSheets();
  if (task) apptest::await(std::move(*task));
  EXPECT_EQ(node.sentTransactions().size(), before);
}

// The balance the sheet shows is cut to its three digits, never rounded
// up: 1,250.4996 read "1,250.5", and that less the fee was refused.
TEST_F(SendEndToEndTest, TheBalanceShownIsNeverMoreThanIsHeld) {
  const auto setZorBalance = [&](const char* quantity) {
    for (int n = 1; n <= app_->network().nodeCount(); ++n)
      app_->network().node(n).setBalance(DemoData::wallets()[0].zorAccount, quantity);
    apptest::await(services::refreshData());
  };
  setZorBalance("0x43ca2b08c4e8110000");  // 1,250.4996
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->balanceLabel()->text(), QStringLiteral("1,250.499 ZOR"));
  typeRecipient(sheet, QString::fromLatin1(kZorRecipient).mid(2));
  // The shown balance less the fee of 0.0049 can be sent.
  typeAmount(sheet, QStringLiteral("1250.4941"));
  EXPECT_TRUE(sheet->sendButton()->isEnabled()) << sheet->amountMessage()->text().toStdString();
  closeSheets();
  apptest::await(std::move(task));
  setZorBalance("0x43ca2c749129fa0000");  // 1,250.5, as the tests after this one expect
}

// Another wallet's keystore cut short in the database costs only that
// wallet: the sheet of a healthy one shows its balance and fees, offers
// the wallets that still read, says once in the log which one did not,
// and sends.
TEST_F(SendEndToEndTest, AnotherWalletsDamagedKeystoreLeavesThisOneSending) {
  const testnet::DemoWallet& damaged = DemoData::wallets()[1];
  ASSERT_NE(damaged.pubHash, wallet_.pubHash);
  const apptest::CutKeystore cut(damaged.pubHash);

  testnet::ZorNode& node = app_->network().node(1);
  const std::string account = wallet_.getZorId();
  node.setSigner(account, wallet_.pubHash);
  const size_t before = node.acceptedTransactions().size();
  node.setMaterials(
      account,
      {{"chainId", 7}, {"forkId", 2}, {"nonce", "0x" + QString::number(before, 16).toStdString()}});
  node.verifyTransactions(7, 2);

  ScopedLogCapture log(LogChannel::Main);
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr) << toastText();
  EXPECT_EQ(sheet->balanceLabel()->text(), QStringLiteral("1,250.5 ZOR"));
  EXPECT_EQ(sheet->feeBox()->currentText(), QStringLiteral("Normal · 0.0049 ZOR"));
  ASSERT_EQ(sheet->accountBox()->count(), 1) << "the damaged wallet is not offered";
  EXPECT_EQ(sheet->accountBox()->itemText(0), QString::fromStdString(wallet_.name));
  const std::string lead = "[Keystore] the keystore of " + damaged.pubHash + " cannot be read: ";
  const std::string logged = log.text();
  const size_t first = logged.find(lead);
  EXPECT_NE(first, std::string::npos) << logged;
  EXPECT_EQ(logged.find(lead, first + 1), std::string::npos) << "logged once: " << logged;

  send(QString::fromLatin1(kZorRecipient), "1", DemoData::kPassword);
  ASSERT_TRUE(sent()) << toastText();
  EXPECT_EQ(node.acceptedTransactions().size(), before + 1);
  finish();
  apptest::await(std::move(task));
}

// Closing the summary, or the password sheet after it, ends the send with
// nothing signed and no failure said, the inputs kept for another try.
TEST_F(SendEndToEndTest, ClosingTheSummaryCancelsTheSendWithNothingSigned) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.sentTransactions().size();
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  typeRecipient(sheet, QString::fromLatin1(kZorRecipient).mid(2));
  typeAmount(sheet, QStringLiteral("3"));
  QApplication::setActiveWindow(&app_->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  // Opened by a click on Send and closed by its close mark; opened by Enter
  // in the amount field and closed by Esc.
  for (const bool byEsc : {false, true}) {
    GasDisplayBottomWidget* summary = nullptr;
    if (byEsc) {
      clickInto(sheet->amountField());
      QTest::keyClick(sheet->amountField(), Qt::Key_Return);
      summary = readySummary();
    } else {
      summary = openSummary(sheet);
    }
    ASSERT_NE(summary, nullptr);
    // Both addresses whole: wrapped to the sheet's width, never cut.
    for (const int row : {0, 1}) {
      frame::SelectableText* address = summary->values()[size_t(row)];
      EXPECT_LE(address->document()->size().height(), address->viewport()->height() + 1) << row;
      EXPECT_LE(address->document()->idealWidth(), address->viewport()->width() + 1) << row;
    }
    if (byEsc) {
      QTest::keyClick(summary, Qt::Key_Escape);
      ASSERT_TRUE(waitUntil([] {
        auto* sheet = shown<SendBottomWidget>();
        return sheet && !sheet->controller()->isBusy();
      }));
    } else {
      closeSummary();
    }
    apptest::spin(300ms);
    EXPECT_EQ(shown<PasswordBottomWidget>(), nullptr) << "no password is asked";
    ASSERT_EQ(shown<SendBottomWidget>(), sheet);
    EXPECT_EQ(sheet->recipientField()->text(), QString::fromLatin1(kZorRecipient));
    EXPECT_TRUE(sheet->sendButton()->isEnabled()) << "the inputs stay for another try";
    // The keyboard goes on where the send left the form (it landed on the
    // account box, the form's first field).
    QWidget* expected = byEsc ? static_cast<QWidget*>(sheet->amountField()) : sheet->sendButton();
    EXPECT_EQ(QApplication::focusWidget(), expected)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
  }

  // Confirmed, then the password sheet closed with Esc: the send ends as
  // quietly, not as a failure ("No password was entered.").
  GasDisplayBottomWidget* summary = openSummary(sheet);
  ASSERT_NE(summary, nullptr);
  shownTexts_.clear();
  QTest::mouseClick(summary->okButton(), Qt::LeftButton);
  PasswordBottomWidget* password = nullptr;
  ASSERT_TRUE(waitUntil([&password] {
    password = shown<PasswordBottomWidget>();
    return password && apptest::takesInput(password);
  }));
  QTest::keyClick(password->passwordField()->lineEdit(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil(
      [sheet] { return shown<SendBottomWidget>() == sheet && !sheet->controller()->isBusy(); }));
  apptest::spin(300ms);
  EXPECT_TRUE(shownTexts_.empty()) << toastText();
  EXPECT_TRUE(sheet->sendButton()->isEnabled()) << "the inputs stay for another try";
  EXPECT_EQ(node.sentTransactions().size(), before);
  closeSheets();
  apptest::await(std::move(task));
}

// "send" pressed with Enter opens the summary, which a second Enter right
// after it shows, or the same Enter held down until well after its guard,
// never confirms: nothing is asked and nothing signed. A new press once it
// takes input confirms it, and the password is asked.
TEST_F(SendEndToEndTest, NeitherASecondNorAHeldEnterConfirmsTheSummary) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.sentTransactions().size();
  QApplication::setActiveWindow(&app_->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  typeRecipient(sheet, QString::fromLatin1(kZorRecipient).mid(2));
  typeAmount(sheet, QStringLiteral("3"));
  const auto summaryTakesInput = [] {
    auto* summary = shown<GasDisplayBottomWidget>();
    return summary && apptest::takesInput(summary);
  };

  enum class Enter { Twice, Held, HeldWithUnmarkedRepeats };
  for (const Enter enter : {Enter::Twice, Enter::Held, Enter::HeldWithUnmarkedRepeats}) {
    SCOPED_TRACE(enter == Enter::Twice  ? "pressed twice"
                 : enter == Enter::Held ? "held"
                                        : "held, repeats unmarked");
    ASSERT_NO_FATAL_FAILURE(apptest::tabTo(sheet->sendButton()));
    if (enter != Enter::Twice) {
      ASSERT_NO_FATAL_FAILURE(apptest::holdEnter(
          10, summaryTakesInput, false,
          enter == Enter::Held ? apptest::RepeatMarks::Marked : apptest::RepeatMarks::Unmarked));
    } else {
      apptest::pressKey(Qt::Key_Return);
      ASSERT_TRUE(waitUntil([] { return shown<GasDisplayBottomWidget>() != nullptr; }));
      auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
      ASSERT_NE(frame, nullptr);
      // Pressed the moment it shows, far inside its guard.
      ASSERT_TRUE(frame->isGuarded());
      apptest::pressKey(Qt::Key_Return);
    }
    apptest::spin(300ms);
    EXPECT_NE(shown<GasDisplayBottomWidget>(), nullptr) << "the summary is still up";
    EXPECT_EQ(shown<PasswordBottomWidget>(), nullptr) << "no password is asked";
    ASSERT_NO_FATAL_FAILURE(closeSummary());
  }

  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(sheet->sendButton()));
  apptest::pressKey(Qt::Key_Return);
  ASSERT_TRUE(waitUntil(summaryTakesInput));
  apptest::pressKey(Qt::Key_Return);
  EXPECT_TRUE(waitUntil([] { return shown<PasswordBottomWidget>() != nullptr; }));
  closeSheets();
  EXPECT_EQ(node.sentTransactions().size(), before);
  apptest::await(std::move(task));
}

TEST_F(SendEndToEndTest, AZtkTwentyTransferCarriesTheAmountToTheContract) {
  testnet::ZorNode& node = app_->network().node(1);
  const size_t before = node.sentTransactions().size();
  auto task = openSend(DemoData::kTokenCurrencyId);
  const auto summary = send(QString::fromLatin1(kZorRecipient), "2.25", DemoData::kPassword);
  ASSERT_EQ(summary.size(), 4u) << "a token shows no total across two coins";
  EXPECT_EQ(summary[2], QStringLiteral("2.25 ZUSD"));
  ASSERT_TRUE(sent()) << toastText();
  finish();
  ASSERT_TRUE(apptest::await(std::move(task)).has_value());
  const auto accepted = node.acceptedTransactions();
  ASSERT_FALSE(accepted.empty());
  ASSERT_GT(node.sentTransactions().size(), before);
  const auto& tx = accepted.back();
  EXPECT_EQ(tx.to, DemoData::kTokenContract);
  EXPECT_EQ(tx.value, 0);
  const auto payload = chain::ZtkStruct::fromRawData(tx.data);
  EXPECT_TRUE(payload->method() ==
              chain::Ztk20Transfer(kZorRecipient, BigInt("2250000000000000000")))
      << payload->method().toJson().dump();
}

TEST_F(SendEndToEndTest, EtherAndASixDecimalTokenArriveExactlyOnGanache) {
  const std::string etherTo = "0x" + std::string(38, '0') + "e1";
  const BigInt before = etherOf(etherTo);
  auto ether = openSend(kEther);
  const QString listed = shown<SendBottomWidget>()->feeBox()->currentText();
  const auto etherSummary = send(QString::fromStdString(etherTo), "0.75", DemoData::kPassword);
  ASSERT_EQ(etherSummary.size(), 5u);
  EXPECT_EQ(etherSummary[2], QStringLiteral("0.75 ETH"));
  // The fee list and the summary: one exact figure, never a rounded 0.
  EXPECT_TRUE(listed.endsWith(QStringLiteral(" · ") + etherSummary[3])) << listed.toStdString();
  EXPECT_NE(etherSummary[3], QStringLiteral("0 ETH"));
  ASSERT_TRUE(sent()) << toastText();
  const QString hash = shown<SendBottomWidget>()->hashText()->text();
  QTest::mouseClick(shown<SendBottomWidget>()->explorerButton(), Qt::LeftButton);
  ASSERT_EQ(opener_->opened.size(), 1u);
  EXPECT_TRUE(opener_->opened[0].path().endsWith(QStringLiteral("/tx/") + hash));
  finish();
  EXPECT_EQ(apptest::await(std::move(ether)), hash);
  EXPECT_EQ(etherOf(etherTo) - before, BigInt("750000000000000000"));

  const std::string tokenTo = "0x" + std::string(39, '0') + "f";
  auto token = openSend(kUsd6);
  const auto tokenSummary = send(QString::fromStdString(tokenTo), "1.25", DemoData::kPassword);
  ASSERT_EQ(tokenSummary.size(), 4u);
  EXPECT_EQ(tokenSummary[2], QStringLiteral("1.25 USD6")) << "the token's own decimals";
  ASSERT_TRUE(sent()) << toastText();
  finish();
  ASSERT_TRUE(apptest::await(std::move(token)).has_value());
  const std::string balance =
      ethCall(token6_, "0x70a08231" + ContractDeployer::word(tokenTo.substr(2)));
  EXPECT_EQ(BigInt(balance), BigInt(1250000));
}

TEST_F(SendEndToEndTest, AnAmountFinerThanTheTokensUnitIsNeverRoundedIntoAnother) {
  auto task = openSend(kUsd6);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  typeRecipient(sheet, QString(39, u'0') + QLatin1Char('f'));
  // The token's own six decimals are known once the sheet is open: the
  // amount says so as it is typed, before anything is priced or signed.
  typeAmount(sheet, QStringLiteral("0.0000015"));
  EXPECT_EQ(sheet->amountMessage()->text(),
            QStringLiteral("This coin can be sent with at most 6 decimal places."));
  EXPECT_FALSE(sheet->sendButton()->isEnabled());
  QTest::keyClick(sheet->amountField(), Qt::Key_Return);
  apptest::spin(200ms);
  EXPECT_EQ(shown<GasDisplayBottomWidget>(), nullptr) << "no summary, nothing signed";
  typeAmount(sheet, QStringLiteral("0.000001"));
  EXPECT_TRUE(sheet->sendButton()->isEnabled()) << "the token's smallest unit itself";
  closeSheets();
  apptest::await(std::move(task));
}

// The gas of a token transfer is the chain's word at the time: once the
// recipient holds some of the token, its transfer costs less. A refresh of
// the fee is where a person asks for today's figure; the list then shows
// the transfer's gas as the chain now prices it, the one the summary shows.
TEST_F(SendEndToEndTest, AFeeRefreshPricesTheEnteredTransferAnew) {
  const std::string to = "0x" + std::string(38, '0') + "e5";
  auto task = openSend(kUsd6);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_NE(sheet, nullptr);
  typeRecipient(sheet, QString::fromStdString(to.substr(2)));
  typeAmount(sheet, QStringLiteral("1"));
  ASSERT_TRUE(waitUntil([sheet] { return sheet->controller()->pricesEntry(); }));
  const QString toNewHolder = sheet->feeBox()->currentText();

  // Someone else gives the recipient one unit of the token.
  ContractDeployer(app_->network().ganache()->url(),
                   app_->network().ganache()->accounts().front().address)
      .transact(token6_,
                "0x40c10f19" + ContractDeployer::word(to.substr(2)) + ContractDeployer::word("1"));
  QTest::mouseClick(sheet->refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(sendSheetReady()) << toastText();
  ASSERT_TRUE(waitUntil([sheet] { return sheet->controller()->pricesEntry(); }));
  const QString toHolder = sheet->feeBox()->currentText();
  EXPECT_NE(toHolder.toStdString(), toNewHolder.toStdString())
      << "the refreshed list prices the transfer again";

  GasDisplayBottomWidget* summary = openSummary(sheet);
  ASSERT_NE(summary, nullptr) << toastText();
  EXPECT_EQ(toHolder.toStdString(), "Normal · " + texts(summary)[3].toStdString());
  closeSummary();
  closeSheets();
  apptest::await(std::move(task));
}

TEST_F(SendEndToEndTest, AFailedFeeRefreshLeavesNoFeeToSendWith) {
  auto task = openSend(DemoData::kTokenCurrencyId);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  typeRecipient(sheet, QString::fromLatin1(kZorRecipient).mid(2));
  typeAmount(sheet, QStringLiteral("1"));
  ASSERT_TRUE(sheet->sendButton()->isEnabled());

  // The token's fee needs its contract from a node; the node fails.
  app_->network().network().injectFault("/v1/rpc/node/1", testnet::Fault::httpStatus(500));
  QTest::mouseClick(sheet->refreshButton(), Qt::LeftButton);
  EXPECT_TRUE(failureShown().startsWith(QStringLiteral("The fee cannot be estimated")))
      << toastText();
  ASSERT_TRUE(waitUntil([sheet] { return !sheet->controller()->isBusy(); }));
  EXPECT_FALSE(sheet->sendButton()->isEnabled()) << "no stale fee stays chosen";
  EXPECT_EQ(sheet->feeBox()->count(), 0);
  QTest::keyClick(sheet->amountField(), Qt::Key_Return);
  apptest::spin(200ms);
  EXPECT_EQ(shown<GasDisplayBottomWidget>(), nullptr);

  app_->network().network().clearFaults();
  QTest::mouseClick(sheet->refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(sendSheetReady()) << toastText();
  EXPECT_TRUE(sheet->sendButton()->isEnabled()) << "fees again, sending again";
  closeSheets();
  apptest::await(std::move(task));
}

// A sheet's own preparation (its fees, the pricing of a transfer) waiting on
// a hung service leaves the sheet to the person: Esc or its close control
// closes it, and the progress goes with it rather than covering the window
// until the request times out.
TEST_F(SendEndToEndTest, ASheetWaitingOnAHungServiceClosesAndItsProgressGoesWithIt) {
  const std::string to = "0x" + std::string(39, '0') + "d";
  testnet::TestNetwork& network = app_->network().network();
  const struct {
    const char* what;
    bool pricing;  // else: the fees of the opening
    bool byEsc;    // else: the close control
  } cases[] = {
      {"fees loading, Esc", false, true},
      {"fees loading, the close control", false, false},
      {"a transfer priced, Esc", true, true},
      {"a transfer priced, the close control", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.pricing) network.injectFault(testnet::GasStation::kPath, testnet::Fault::stall());
    // Ether's fees come from the gas station; a token's transfer is priced
    // by the node.
    SendTarget target(coin(c.pricing ? kUsd6 : kEther), wallet_);
    auto task = openSendSheet(target, &app_->navigator());
    if (c.pricing) {
      ASSERT_TRUE(sendSheetReady()) << toastText();
      SendBottomWidget* sheet = shown<SendBottomWidget>();
      typeRecipient(sheet, QString::fromStdString(to.substr(2)));
      typeAmount(sheet, QStringLiteral("1"));
      ASSERT_TRUE(sheet->sendButton()->isEnabled());
      network.injectFault(testnet::LocalTestNetwork::kEthPath, testnet::Fault::stall());
      QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    }
    // The window goes on meanwhile: the sheet's flow needs its events.
    ASSERT_TRUE(waitUntil([&network] { return network.waitForStall(0ms); }, 10s));
    ASSERT_TRUE(waitUntil([] { return frame::Feedback::instance().isProgress(); }));
    frame::SheetFrame* sheetFrame = shownFrame();
    ASSERT_NE(sheetFrame, nullptr);
    if (c.byEsc) {
      QWidget* focused = QApplication::focusWidget();
      QTest::keyClick(focused ? focused : sheetFrame, Qt::Key_Escape);
    } else {
      auto* close = sheetFrame->findChild<QToolButton*>(QStringLiteral("sheetClose"));
      ASSERT_NE(close, nullptr);
      // Through the window, as a person clicks: what lies over the control
      // takes the click first.
      QWidget& window = app_->window();
      QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                        close->mapTo(&window, close->rect().center()));
    }
    EXPECT_TRUE(waitUntil([] { return shownFrame() == nullptr; }, 5s)) << "the sheet stayed";
    // The closed sheet goes as the window's own loop deletes it.
    EXPECT_TRUE(waitUntil(
        [] {
          apptest::settleEvents();
          return !frame::Feedback::instance().isProgress();
        },
        5s))
        << "the progress outlived its sheet";
    network.releaseStalls();
    network.clearFaults();
    closeSheets();
    apptest::await(std::move(task));
  }
}

// The gas-price oracle only suggests prices: when it hangs, the Ether sheet
// takes the node's own price after a short wait instead of showing
// "Estimating the fee…" for the whole request timeout (a minute), and the
// person can send. The node's price is one option, with no wait of the
// oracle's.
TEST_F(SendEndToEndTest, AHungGasPriceOracleGivesWayToTheNodesPrice) {
  testnet::TestNetwork& network = app_->network().network();
  network.injectFault(testnet::GasStation::kPath, testnet::Fault::stall());
  const auto opened = std::chrono::steady_clock::now();
  SendTarget target(coin(kEther), wallet_);
  auto task = openSendSheet(target, &app_->navigator());
  ASSERT_TRUE(waitUntil([&network] { return network.waitForStall(0ms); }, 10s));
  const bool ready = waitUntil(
      [] {
        auto* sheet = shown<SendBottomWidget>();
        return sheet && !sheet->controller()->isBusy() && apptest::takesInput(sheet);
      },
      25s);
  const auto waited = std::chrono::steady_clock::now() - opened;
  network.releaseStalls();
  network.clearFaults();
  ASSERT_TRUE(ready) << "still estimating after 25 s; " << toastText();
  EXPECT_LT(waited, 25s);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_EQ(sheet->controller()->fees().options.size(), 1u) << "the node's price alone";
  EXPECT_EQ(sheet->controller()->fees().options[0].estTime, 300);
  typeRecipient(sheet, QStringLiteral("00000000000000000000000000000000000000e3"));
  typeAmount(sheet, QStringLiteral("0.01"));
  EXPECT_TRUE(waitUntil([sheet] { return sheet->sendButton()->isEnabled(); }))
      << "the node's price lets the person send";
  closeSheets();
  apptest::await(std::move(task));
}

// An oracle that answers, but prices nothing (a page in place of its JSON,
// an empty object, a zero): the sheet offers the node's own price, never a
// fee of 0 that the chain would refuse once signed.
TEST_F(SendEndToEndTest, AnOracleAnswerWithoutPricesGivesWayToTheNodesPrice) {
  testnet::TestNetwork& network = app_->network().network();
  const struct {
    const char* what;
    std::optional<nlohmann::json> reply;  // none: a web page
  } cases[] = {
      {"a web page", std::nullopt},
      {"an empty object", nlohmann::json::object()},
      {"a zero among the prices",
       nlohmann::json{{"safeLow", 0}, {"average", 20}, {"fast", 30}, {"fastest", 40}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reply) {
      app_->network().gasStation().setReply(*c.reply);
    } else {
      network.injectFault(testnet::GasStation::kPath,
                          testnet::Fault::rawBody("<html>busy</html>", "text/html"));
    }
    auto task = openSend(kEther);
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    ASSERT_NE(sheet, nullptr);
    const auto& options = sheet->controller()->fees().options;
    ASSERT_EQ(options.size(), 1u) << "the node's price alone";
    EXPECT_EQ(options[0].estTime, 300);
    const auto units = options[0].gasPriceUnits();
    ASSERT_TRUE(units);
    EXPECT_GT(*units, 0);
    closeSheets();
    apptest::await(std::move(task));
    network.clearFaults();
  }
  app_->network().gasStation().setReply(testnet::GasStation::defaultReply());
}

// A hung service holds the updaters' requests for the whole HTTP timeout;
// the sheet's database reads do not queue behind them, and a send of a coin
// of another chain opens at once.
TEST_F(SendEndToEndTest, TheSheetOpensWhileTheUpdatersWaitOnAHungNode) {
  testnet::TestNetwork& network = app_->network().network();
  const std::vector<db::KeystoreData> wallets = db::serviceDb()->allKeystoreList().get();
  const db::CoinInfoData zor = db::serviceDb()->findCoinInfo(kZor).getSingle();
  network.injectFault("/v1/rpc/node/1", testnet::Fault::stall());
  std::vector<QCoro::Task<net::BalanceMap>> hung;
  for (int i = 0; i < 4; ++i) hung.push_back(services::updateBalance(wallets, {zor}));
  ASSERT_TRUE(network.waitForStall(10s));
  apptest::spin(500ms);

  SendTarget target(coin(kEther), wallet_);
  auto task = openSendSheet(target, &app_->navigator());
  EXPECT_TRUE(waitUntil([] { return shown<SendBottomWidget>() != nullptr; }, 5s))
      << "the sheet waited on the updaters";
  network.releaseStalls();
  network.clearFaults();
  for (auto& update : hung) {
    try {
      apptest::await(std::move(update));
    } catch (const std::exception&) {
      // Released with an error: what failed is not this test's matter.
    }
  }
  closeSheets();
  apptest::await(std::move(task));
}

TEST_F(SendEndToEndTest, TheFeeListOpensInsideTheWindow) {
  auto task = openSend(kEther);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  ASSERT_GT(sheet->feeBox()->count(), 1);
  QTest::mouseClick(sheet->feeBox(), Qt::LeftButton);
  QWidget* popup = sheet->feeBox()->view()->window();
  ASSERT_TRUE(waitUntil([popup] { return popup->isVisible(); }));
  QWidget& window = app_->window();
  const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
  EXPECT_TRUE(inside.contains(popup->geometry()))
      << popup->geometry().x() << "," << popup->geometry().y() << " " << popup->width() << "x"
      << popup->height() << " in " << inside.width() << "x" << inside.height();
  EXPECT_LE(popup->width(), sheet->feeBox()->width() + 2) << "lines wrap instead of widening it";
  QTest::keyClick(sheet->feeBox()->view(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([popup] { return !popup->isVisible(); }));
  EXPECT_NE(shown<SendBottomWidget>(), nullptr) << "Esc closed the list, not the sheet";
  closeSheets();
  apptest::await(std::move(task));
}

TEST_F(SendEndToEndTest, TheAmountsUnitStandsApartFromItsField) {
  auto task = openSend(kZor);
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("amountField"));
  auto* unit = sheet->findChild<QLabel*>(QStringLiteral("amountUnit"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->text(), QStringLiteral("ZOR"));
  const int gap =
      unit->mapTo(sheet, QPoint(0, 0)).x() - field->mapTo(sheet, QPoint(field->width(), 0)).x();
  EXPECT_GE(gap, 6) << "the unit touched the field's frame";
  closeSheets();
  apptest::await(std::move(task));
}

TEST_F(SendEndToEndTest, APaymentLinkFillsTheSheetWithItsExactAmount) {
  testnet::ZorNode& node = app_->network().node(1);
  const std::string account = wallet_.getZorId();
  const size_t before = node.acceptedTransactions().size();
  node.setSigner(account, wallet_.pubHash);
  // The account's next nonce: one for each transaction the node took.
  node.setMaterials(account, {{"chainId", 7},
                              {"forkId", 2},
                              {"nonce", "0x" + QString::number(before, 16).toStdString()}});
  node.verifyTransactions(7, 2);
  // One coin and one base unit more: past what a double can hold.
  ASSERT_TRUE(apptest::await(web::DeepLinkDispatcher::dispatch(
      &app_->window(),
      QStringLiteral("zorvane://transaction?wid=000000000001&t=0000000000000b0b0001&v=de0b6b3a7640001"))));
  ASSERT_TRUE(sendSheetReady()) << toastText();
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  EXPECT_EQ(sheet->recipientField()->text(), QStringLiteral("0x0000000000000b0b0001"));
  EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("1.000000000000000001"));
  GasDisplayBottomWidget* summary = openSummary(sheet);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(texts(summary)[2], QStringLiteral("1.000000000000000001 ZOR"));
  confirmAndUnlock(DemoData::kPassword);
  ASSERT_TRUE(sent()) << toastText();
  const auto accepted = node.acceptedTransactions();
  ASSERT_EQ(accepted.size(), before + 1);
  EXPECT_EQ(accepted.back().value, BigInt("1000000000000000001"));
  finish();
}

TEST_F(SendEndToEndTest, FailuresEndWithTheirMessageAndNothingSent) {
  testnet::ZorNode& node = app_->network().node(1);
  {
    const size_t before = node.sentTransactions().size();
    auto task = openSend(kZor);
    send(QString::fromLatin1(kZorRecipient), "1", "not the password");
    EXPECT_EQ(failureShown(), QStringLiteral("The password is wrong."));
    EXPECT_EQ(node.sentTransactions().size(), before);
    EXPECT_NE(shown<SendBottomWidget>(), nullptr) << "the sheet stays with its inputs";
    closeSheets();
    EXPECT_EQ(apptest::await(std::move(task)), std::nullopt);
  }
  {
    // The Ethereum node fails once the fees are in: pricing the transfer fails.
    const std::string to = "0x" + std::string(39, '0') + "d";
    auto task = openSend(kUsd6);
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    ASSERT_NE(sheet, nullptr);
    typeRecipient(sheet, QString::fromStdString(to.substr(2)));
    typeAmount(sheet, QStringLiteral("1"));
    app_->network().network().injectFault(testnet::LocalTestNetwork::kEthPath,
                                          testnet::Fault::httpStatus(500));
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    EXPECT_TRUE(failureShown().startsWith(QStringLiteral("The transaction could not be sent.\n")));
    EXPECT_EQ(shown<GasDisplayBottomWidget>(), nullptr) << "no summary, nothing signed";
    closeSheets();
    apptest::await(std::move(task));
  }
  {
    const size_t before = node.sentTransactions().size();
    auto task = openSend(kZor);
    app_->network().network().injectFault("/v1/rpc/node/1", testnet::Fault::httpStatus(500));
    send(QString::fromLatin1(kZorRecipient), "1", DemoData::kPassword);
    EXPECT_EQ(failureShown(), QStringLiteral("The transaction could not be sent.\nThe server sent "
                                             "an answer the wallet cannot use."));
    EXPECT_EQ(node.sentTransactions().size(), before);
    EXPECT_FALSE(shown<SendBottomWidget>()->showsOutcome());
    closeSheets();
    apptest::await(std::move(task));
  }
}

// Waiting would never help Bitcoin: the person reads why it is not sent.
TEST_F(SendEndToEndTest, ABitcoinSheetClosesWithServiceUnavailable) {
  SendTarget target(coin("020000000003"), wallet_);
  EXPECT_EQ(apptest::await(openSendSheet(target, &app_->navigator())),
            QStringLiteral("The fee cannot be estimated right now. Please try again later."));
  EXPECT_NE(std::find(shownTexts_.begin(), shownTexts_.end(),
                      QStringLiteral("The fee cannot be estimated right now. Please try again "
                                     "later.\nBitcoin is received and shown in this wallet, but "
                                     "not sent from it.")),
            shownTexts_.end())
      << toastText();
}

// A token this wallet does not sign, or one the coin list gives no contract
// (which would otherwise be signed as the chain's own coin): the sheet closes
// saying so, and does not ask the person to try again.
TEST_F(SendEndToEndTest, ACoinThatCannotBeSentClosesSayingSo) {
  const std::string ztk22 = "0x00000000000000022022";
  for (int n = 1; n <= app_->network().nodeCount(); ++n) {
    app_->network().node(n).setContract(ztk22, {{"cpoint", "0x1"},
                                                {"total", "0x0"},
                                                {"creator", "0x01"},
                                                {"name", "T22"},
                                                {"owner", "0x01"},
                                                {"state", "active"},
                                                {"stateCode", "0x1"},
                                                {"symbol", "T22"},
                                                {"type", "ztk22"},
                                                {"lock", "0x0"}});
  }
  const struct {
    const char* what;
    nlohmann::json coin;
  } cases[] = {
      {"a ZTK22 token",
       testnet::AppService::coin("000000000122", "T22", "ZOR", ztk22.substr(2), "")},
      {"a zorvane token without a contract",
       testnet::AppService::coin("000000000123", "NOC", "ZOR", "", "")},
      {"an Ethereum token without a contract",
       testnet::AppService::coin("010000000099", "NOC", "ETH", "", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shownTexts_.clear();
    SendTarget target(data::CoinServiceInfo::fromJson(zw::Json::parse(c.coin.dump())), wallet_);
    EXPECT_EQ(apptest::await(openSendSheet(target, &app_->navigator())),
              QStringLiteral("The fee cannot be estimated right now. Please try again later."));
    EXPECT_NE(std::find(shownTexts_.begin(), shownTexts_.end(),
                        QStringLiteral("This coin cannot be sent from this wallet.")),
              shownTexts_.end())
        << toastText();
    EXPECT_EQ(shown<SendBottomWidget>(), nullptr);
  }

  // A node that cannot answer for a ZTK20 token's contract says nothing of
  // the token: the sheet stays, to be refreshed, and says to try again.
  shownTexts_.clear();
  for (int n = 1; n <= app_->network().nodeCount(); ++n) {
    app_->network().node(n).override("ztk_getContract",
                                     testnet::RpcOverride::error(-32000, "busy"));
  }
  SendTarget token(coin(DemoData::kTokenCurrencyId), wallet_);
  auto task = openSendSheet(token, &app_->navigator());
  ASSERT_TRUE(waitUntil([] {
    auto* sheet = shown<SendBottomWidget>();
    return sheet && !sheet->controller()->isBusy() && apptest::takesInput(sheet);
  })) << toastText();
  for (int n = 1; n <= app_->network().nodeCount(); ++n) {
    app_->network().node(n).clearOverrides();
  }
  EXPECT_TRUE(shown<SendBottomWidget>()->controller()->fees().options.empty());
  EXPECT_EQ(std::find(shownTexts_.begin(), shownTexts_.end(),
                      QStringLiteral("This coin cannot be sent from this wallet.")),
            shownTexts_.end());
  EXPECT_NE(toastText().find("Please try again later."), std::string::npos) << toastText();
  closeSheets();
  apptest::await(std::move(task));
}

// An error page in place of the node's answer to the broadcast: the
// transaction went out and may be taken, so the sheet shows it as an
// outcome, says it is unknown and gives the wallet's own hash of it. No
// Send is left to invite the same transfer again.
TEST_F(SendEndToEndTest, ABroadcastWithoutAUsableAnswerEndsInAnUnknownOutcomeWithItsHash) {
  testnet::ZorNode& node = app_->network().node(1);
  node.setSigner(wallet_.getZorId(), wallet_.pubHash);
  node.override("zor_sendRawTransaction",
                testnet::RpcOverride::http(testnet::Fault::httpStatus(502)), 1);
  const size_t before = node.calls("zor_sendRawTransaction").size();
  auto task = openSend(kZor);
  send(QString::fromLatin1(kZorRecipient), "1", DemoData::kPassword);
  ASSERT_TRUE(sent()) << toastText();
  SendBottomWidget* sheet = shown<SendBottomWidget>();
  EXPECT_EQ(sheet->outcomeHeading()->text(), frame::tr_("wallet_send_outcome_unknown"));
  const QString own = hashOfLastGiven(node, before);
  EXPECT_EQ(sheet->hashText()->text(), own);
  EXPECT_FALSE(sheet->sendButton()->isVisibleTo(sheet));
  finish();
  EXPECT_EQ(apptest::await(std::move(task)), own);
}

// A node that takes the transaction but answers with no hash, or with
// another transaction's: the person reads the hash of what the wallet
// signed, never the node's words.
TEST_F(SendEndToEndTest, TheOutcomeShowsTheSignedTransactionsHashWhateverTheNodeNames) {
  testnet::ZorNode& node = app_->network().node(1);
  node.setSigner(wallet_.getZorId(), wallet_.pubHash);
  for (const char* named :
       {"<b>sent!</b>", "0x5c0d8e1f3a9b7d2e6f40c1a8b3e9d7f2a6c5e0b4d8f1a3c7e9b2d6f0a4c8e1b3"}) {
    SCOPED_TRACE(named);
    node.override("zor_sendRawTransaction", testnet::RpcOverride::result(named), 1);
    const size_t before = node.calls("zor_sendRawTransaction").size();
    auto task = openSend(kZor);
    send(QString::fromLatin1(kZorRecipient), "1", DemoData::kPassword);
    ASSERT_TRUE(sent()) << toastText();
    const QString own = hashOfLastGiven(node, before);
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    EXPECT_EQ(sheet->hashText()->text(), own);
    EXPECT_TRUE(sheet->copyButton()->isVisibleTo(sheet));
    for (const QString& text : shownTexts_) {
      EXPECT_FALSE(text.contains(u"sent!") || text.contains(u"5c0d8e1f")) << toastText();
    }
    finish();
    EXPECT_EQ(apptest::await(std::move(task)), own);
  }
}

}  // namespace
}  // namespace zw::sheets
