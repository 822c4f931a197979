#include "home/wallet_btc_detail_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/secure_memory.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/secret_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/busy_turn.h"
#include "frame/widget/detach.h"
#include "frame/widget/error_feedback.h"
#include "frame/widget/feedback.h"
#include "frame/widget/label_padding.h"
#include "frame/widget/qr_code_widget.h"
#include "home/detail_top_block.h"
#include "home/home_ports.h"
#include "home/home_style.h"
#include "home/wallet_detail_controller.h"

namespace zw::home {
namespace {

QLabel* message(QWidget* parent) {
  auto* label = plainLabel(frame::tr_("wallet_btc_wif_message"), 12, false, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  frame::padLabel(label, QMargins(8, 24, 8, 32));
  return label;
}

frame::QrCodeWidget* qrCode(QWidget* parent) {
  auto* code = new frame::QrCodeWidget(parent);
  code->setDarkColor(QColor::fromRgba(frame::AppColors::colorNero));
  code->setFixedSize(160, 160);
  return code;
}

}  // namespace

WalletBtcDetailView::WalletBtcDetailView(const db::KeystoreData& keystoreData,
                                         const data::CoinServiceInfo& coin, QWidget* parent)
    : LifecycleState(parent),
      controller_(new WalletDetailController(keystoreData, coin, false, this)) {
  setObjectName("walletBtcDetailView");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  // No stop of its own: nothing would mark it.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new ThemedBox(50, 800, scroll);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 16);
  top_ = new DetailTopBlock(controller_, false, body);
  column->addWidget(top_);
  keyButton_ = new QPushButton(frame::tr_("wallet_btc_wif"), body);
  keyButton_->setObjectName("keyButton");
  auto* buttonRow = new QHBoxLayout();
  buttonRow->setContentsMargins(16, 0, 16, 0);
  buttonRow->addWidget(keyButton_);
  column->addLayout(buttonRow);

  // The warning alone while the key is hidden, with the codes while it
  // shows: a hidden part takes no room, so the warning stays under the
  // button (a stacked widget kept the room of the codes and floated the
  // warning in the middle of it).
  closed_ = message(body);
  open_ = new QWidget(body);
  auto* open = open_;
  auto* openColumn = new QVBoxLayout(open);
  // The titles and lines start where the balance and the button above do.
  openColumn->setContentsMargins(16, 0, 16, 0);
  openColumn->addWidget(message(open));
  const auto addTitle = [open, openColumn](const char* key) {
    auto* line = new QFrame(open);
    line->setFrameShape(QFrame::HLine);
    openColumn->addWidget(line);
    openColumn->addWidget(plainLabel(frame::tr_(key), 14, true, open));
  };
  addTitle("wallet_btc_wif_public_key");
  addressCode_ = qrCode(open);
  openColumn->addWidget(addressCode_, 0, Qt::AlignHCenter);
  addressText_ = plainLabel({}, 11, false, open);
  addressText_->setObjectName("btcAddressText");
  addressText_->setAlignment(Qt::AlignCenter);
  addressText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  openColumn->addWidget(addressText_);
  addTitle("wallet_btc_wif_private_key");
  keyCode_ = qrCode(open);
  openColumn->addWidget(keyCode_, 0, Qt::AlignHCenter);
  keyText_ = plainLabel({}, 11, false, open);
  keyText_->setObjectName("btcKeyText");
  keyText_->setAlignment(Qt::AlignCenter);
  keyText_->setWordWrap(true);
  // No copy of the key, by button or by selection: a clipboard is read by
  // any program, and a clipboard manager keeps what passes through it.
  keyText_->setTextInteractionFlags(Qt::NoTextInteraction);
  openColumn->addWidget(keyText_);
  open->hide();
  column->addWidget(closed_);
  column->addWidget(open);
  column->addStretch(1);
  scroll->setWidget(body);
  outer->addWidget(scroll);

  connect(top_, &DetailTopBlock::refreshRequested, this, [this] {
    frame::detach(frame::turnWhile(top_->refreshButton(), controller_->refresh()),
                  "wallet_btc_detail_view: refresh");
  });
  connect(keyButton_, &QPushButton::clicked, this,
          [this] { frame::detach(toggleKey(), "wallet_btc_detail_view: toggleKey"); });
}

WalletBtcDetailView::~WalletBtcDetailView() { closeKey(); }

void WalletBtcDetailView::initState() {
  LifecycleState::initState();
  controller_->subscribe();
  controller_->update();
}

void WalletBtcDetailView::onResume() {
  LifecycleState::onResume();
  controller_->update();
}

QCoro::Task<void> WalletBtcDetailView::toggleKey() {
  // The button's label as the person read it, on the Bitcoin tools' switch.
  controller_->log("onClick : " + keyButton_->text().toStdString());
  if (isKeyShown()) {
    closeKey();
    co_return;
  }
  if (unlocking_) co_return;
  co_await unlock();
}

QCoro::Task<void> WalletBtcDetailView::unlock() {
  QPointer<WalletBtcDetailView> self(this);
  unlocking_ = true;
  const HomePorts::PasswordPrompt prompt = HomePorts::passwordPromptOf(this);
  std::optional<SecretBuffer> password = co_await prompt();
  if (!self) co_return;
  unlocking_ = false;
  // Closing the password sheet is how a person changes their mind: nothing
  // failed, and nothing is said.
  if (!password || password->empty()) co_return;
  SecretBuffer wif;
  unlocking_ = true;
  {
    frame::ProgressScope progress(frame::tr_("wallet_send_input_password_check"));
    try {
      wif = co_await controller_->bitcoinKey(std::move(*password));
    } catch (...) {
      // A wrong password reads as one, in the error mapper's words.
      frame::showFailure("[BtcDetail] the key export", std::current_exception(),
                         std::chrono::seconds(2));
    }
  }
  if (!self) co_return;
  unlocking_ = false;
  if (wif.empty()) co_return;
  frame::Feedback::instance().showSuccess(frame::tr_("load_complete"),
                                          std::chrono::milliseconds(500));
  showKey(std::move(wif));
}

void WalletBtcDetailView::showKey(SecretBuffer wif) {
  wif_ = std::move(wif);
  shownWif_ = frame::revealSecret(wif_);
  const QString address = controller_->address();
  addressCode_->setText(QStringLiteral("bitcoin:") + address);
  addressText_->setText(address);
  keyCode_->setText(shownWif_);
  keyText_->setText(shownWif_);
  keyButton_->setText(frame::tr_("close"));
  closed_->hide();
  open_->show();
}

void WalletBtcDetailView::closeKey() {
  // In place first, so every sharer of the text sees the zeros; then the
  // label and the code let go of it.
  keyCode_->wipe();
  frame::wipeText(shownWif_);
  keyText_->setText({});
  wif_.clear();
  keyButton_->setText(frame::tr_("wallet_btc_wif"));
  open_->hide();
  closed_->show();
}

}  // namespace zw::home
