/*
 * Builds the upper block of a coin's detail and keeps it in step with the controller. The
 * constructor lays out the fixed widgets, then two slots fill in what changes: one rewrites the
 * balance, info rows, fiat value and price, the other replaces the whole link row. Both discard
 * their old dynamic widgets and read the controller afresh, so no earlier state has to be merged.
 * Link clicks go back to the controller, while the refresh button only emits a signal for the
 * owner to act on.
 */
#include "home/detail_top_block.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "home/home_style.h"
#include "home/wallet_detail_controller.h"
#include "frame/widget/feedback.h"
#include "frame/widget/glyph.h"
#include "frame/widget/icon_label_widget.h"

namespace zw::home {

// The controller is kept as a plain pointer and not owned; the copy and link handlers use it
// later, so it must still exist whenever they run.
DetailTopBlock::DetailTopBlock(WalletDetailController* controller, bool withTokenPanel,
                               QWidget* parent)
    : QWidget(parent), controller_(controller), withTokenPanel_(withTokenPanel) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 0, 16, 8);
  column->setSpacing(6);

  linkRow_ = new QWidget(this);
  linkRow_->setObjectName("linkRow");
  // The fixed height keeps everything below in place while the links are rebuilt, with or without
  // a strip.
  linkRow_->setFixedHeight(48);
  linkLayout_ = new QHBoxLayout(linkRow_);
  linkLayout_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(linkRow_);

  auto* balanceRow = new QHBoxLayout();
  balance_ = plainLabel({}, 24, true, this);
  balance_->setObjectName("detailBalance");
  balanceRow->addWidget(balance_);
  balanceRow->addSpacing(4);
  balanceRow->addWidget(plainLabel(
      QString::fromStdString(controller_->coin().dappSymbol.value_or("")), 16, false, this));
  balanceRow->addStretch(1);
  column->addLayout(balanceRow);

  infoBox_ = new QFrame(this);
  infoBox_->setObjectName("infoBox");
  // The mask drops the alpha byte and the rest is padded to six hex digits, so a value such as
  // 0xFF00A0FF is written as "00a0ff". The selector by object name keeps the background off the
  // child labels.
  infoBox_->setStyleSheet(
      QStringLiteral("#infoBox { background: #%1; border-radius: 8px; }")
          .arg(frame::AppColors::colorAliceBlue & 0xFFFFFF, 6, 16, QLatin1Char('0')));
  infoLayout_ = new QVBoxLayout(infoBox_);
  infoLayout_->setContentsMargins(8, 8, 8, 8);
  column->addWidget(infoBox_);

  auto* values = new QHBoxLayout();
  fiat_ = plainLabel({}, 12, false, this);
  fiat_->setObjectName("detailFiat");
  price_ = plainLabel({}, 12, false, this);
  price_->setObjectName("detailPrice");
  price_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  values->addWidget(fiat_, 1);
  values->addWidget(price_, 1);
  column->addLayout(values);

  alias_ = elidedLabel(controller_->alias(), 14, true, this);
  column->addWidget(alias_);
  auto* addressRow = new QHBoxLayout();
  address_ = plainLabel(controller_->address(), 11, false, this);
  address_->setObjectName("detailAddress");
  address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // With an ignored width hint a long address cannot force the block wider than its parent.
  address_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  addressRow->addWidget(address_, 1);
  frame::IconLabelWidget::Options copy;
  copy.icon = std::make_shared<frame::IconContent>(frame::Glyph::Copy, std::nullopt, 12);
  copy.label = frame::tr_("copy");
  copy.labelStyle = frame::TextStyle{10, 400, palette().color(QPalette::WindowText).rgba()};
  copy.direction = Qt::Horizontal;
  copy.spacing = 4;
  copy.padding = QMargins(6, 2, 6, 2);
  // The address is read from the controller at the tap, not taken from the label.
  copy.onTap = [this](const QVariant&) {
    QApplication::clipboard()->setText(controller_->address());
    frame::Feedback::instance().showToast(frame::tr_("copied_to_clipboard"),
                                          std::chrono::seconds(2));
  };
  copyAddress_ = new frame::IconLabelWidget(copy, this);
  copyAddress_->setObjectName("copyAddress");
  addressRow->addWidget(copyAddress_);
  column->addLayout(addressRow);

  // The signals only report later changes, so both slots are also called once by hand. This has to
  // come last: updateTexts writes to the labels made above, and rebuildLinks places the copy
  // button in the Tab order.
  connect(controller_, &WalletDetailController::balanceChanged, this, &DetailTopBlock::updateTexts);
  connect(controller_, &WalletDetailController::grantChanged, this, &DetailTopBlock::rebuildLinks);
  updateTexts();
  rebuildLinks();
}

void DetailTopBlock::updateTexts() {
  balance_->setText(controller_->balanceText());
  // takeAt hands over the layout item but leaves the label a child of the box, so both are
  // deleted; otherwise old rows would stay visible under the new ones. The loop ends when takeAt
  // returns null.
  while (auto* item = infoLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const QStringList rows = controller_->infoRows();
  for (const QString& row : rows) {
    auto* label = plainLabel(row, 10, false, infoBox_);
    label->setStyleSheet(
        QStringLiteral("color: #%1;")
            .arg(frame::AppColors::colorOxfordBlue & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    infoLayout_->addWidget(label);
  }
  // An empty box would still show its background through the 8-pixel margins, so it is hidden when
  // there are no rows.
  infoBox_->setVisible(!rows.isEmpty());
  fiat_->setText(controller_->fiatValueText());
  price_->setText(controller_->priceLine());
}

// Builds the rounded strip with one flat button per link; the 18-pixel radius is half the fixed
// height of 36, which makes the ends semicircles. The caller puts it into the row and deletes it
// on the next rebuild.
QWidget* DetailTopBlock::linkStrip(const std::vector<WalletDetailController::Link>& links) {
  auto* strip = new QFrame(linkRow_);
  strip->setObjectName("linkStrip");
  strip->setFixedHeight(36);
  // The strip is pale in both looks, so its links take the light look's
  // accent in both (the dark look's own is pale too and did not read).
  strip->setStyleSheet(
      QStringLiteral("#linkStrip { background: #%1; border-radius: 18px; }"
                     " #linkStrip QPushButton { color: #%2; }")
          .arg(frame::AppColors::colorAliceBlue & 0xFFFFFF, 6, 16, QLatin1Char('0'))
          .arg(frame::AppColors::primaryColor & 0xFFFFFF, 6, 16, QLatin1Char('0')));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(8, 0, 8, 0);
  for (const auto& link : links) {
    auto* button = new QPushButton(link.label, strip);
    button->setFlat(true);
    button->setObjectName("detailLink");
    QFont font = button->font();
    font.setPixelSize(10);
    button->setFont(font);
    // Copied out because the list of links is a local of rebuildLinks and is gone by the time a
    // button is clicked.
    const auto kind = link.kind;
    connect(button, &QPushButton::clicked, this, [this, kind] { controller_->openLink(kind, this); });
    row->addWidget(button);
  }
  return strip;
}

void DetailTopBlock::rebuildLinks() {
  // The stretch is an item without a widget; deleting its null widget pointer does nothing.
  while (auto* item = linkLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const auto links = controller_->links(withTokenPanel_);
  // The leading stretch pushes the strip and the refresh button to the right edge.
  linkLayout_->addStretch(1);
  if (!links.empty()) linkLayout_->addWidget(linkStrip(links));
  // A desktop has no pull-to-refresh: the refresh icon is always offered.
  auto* refresh = new QToolButton(linkRow_);
  // The previous button was deleted in the loop above, so the member must be pointed at the new
  // one.
  refresh_ = refresh;
  refresh->setObjectName("detailRefresh");
  refresh->setAutoRaise(true);
  refresh->setIcon(frame::glyphIcon(frame::Glyph::Refresh, palette().color(QPalette::WindowText)));
  refresh->setIconSize(QSize(24, 24));
  refresh->setToolTip(frame::tr_("refresh"));
  connect(refresh, &QToolButton::clicked, this, &DetailTopBlock::refreshRequested);
  linkLayout_->addWidget(refresh);
  // Made anew after the address's copy button, the row above it would come
  // after it for Tab.
  if (copyAddress_) QWidget::setTabOrder(refresh, copyAddress_);
}

}  // namespace zw::home
