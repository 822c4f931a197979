#include "home/wallet_list_item_view.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "chain_client/utils/whole_coins.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/display_currency.h"
#include "home/coin_text.h"
#include "home/home_style.h"
#include "keystore/keystore.h"

namespace zw::home {
namespace {

constexpr int kCollapsedHeight = 64;
// Expanded, the header takes a 64 icon with 12 above and below.
constexpr int kExpandedHeight = 88;
constexpr int kCollapsedIcon = 32;
constexpr int kExpandedIcon = 64;

void setPixelSize(QLabel* label, int size) {
  QFont font = label->font();
  if (font.pixelSize() == size) return;
  font.setPixelSize(size);
  label->setFont(font);
}

QString arrowText(bool expanded) { return expanded ? QStringLiteral("▴") : QStringLiteral("▾"); }

}  // namespace

double WalletCardTotals::balanceOf(const WalletCardData& data, const std::string& pubHash) {
  if (!data.balances) return 0;
  const auto found =
      data.balances->find(coin_text::balanceKey(data.coin.currencyId.value_or(""), pubHash));
  return found == data.balances->end() ? 0 : found->second.balance.value_or(0);
}

WalletCardTotals WalletCardTotals::of(const WalletCardData& data) {
  WalletCardTotals totals;
  totals.price = frame::DisplayCurrency::priceOf(data.exchangeRatio);
  std::vector<double> balances;
  for (const auto& keystore : data.keystores) balances.push_back(balanceOf(data, keystore.pubHash));
  totals.totalBalance = chain::sumWholeCoins(balances);
  totals.totalValue = totals.totalBalance * totals.price;
  return totals;
}

WalletListItemView::WalletListItemView(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  card_ = new TapArea(this);
  card_->setObjectName("walletCard");
  outer->addWidget(card_);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(12, 0, 12, 0);
  column->setSpacing(0);

  auto* header = new QWidget(card_);
  header_ = header;
  header->setFixedHeight(kCollapsedHeight);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  icon_ = new CoinIcon(kCollapsedIcon, header);
  icon_->setObjectName("coinIcon");
  row->addWidget(icon_);
  auto* names = new QVBoxLayout();
  names->setSpacing(0);
  name_ = elidedLabel({}, 14, true, header);
  name_->setObjectName("cardName");
  symbol_ = plainLabel({}, 10, false, header);
  symbol_->setObjectName("cardSymbol");
  names->addStretch();
  names->addWidget(name_);
  names->addWidget(symbol_);
  names->addStretch();
  row->addLayout(names, 1);
  auto* sums = new QVBoxLayout();
  sums->setSpacing(0);
  total_ = plainLabel({}, 14, true, header);
  total_->setObjectName("cardTotal");
  value_ = plainLabel({}, 10, false, header);
  value_->setObjectName("cardValue");
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sums->addStretch();
  sums->addWidget(total_);
  sums->addWidget(value_);
  sums->addStretch();
  row->addLayout(sums);
  arrow_ = plainLabel(arrowText(false), 16, false, header);
  arrow_->setFixedWidth(24);
  arrow_->setAlignment(Qt::AlignCenter);
  row->addWidget(arrow_);
  column->addWidget(header);

  rowsBox_ = new QWidget(card_);
  rowsLayout_ = new QVBoxLayout(rowsBox_);
  rowsLayout_->setContentsMargins(0, 0, 0, 8);
  rowsLayout_->setSpacing(4);
  auto* divider = new QFrame(rowsBox_);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  rowsLayout_->addWidget(divider);
  rowsBox_->setMaximumHeight(0);
  column->addWidget(rowsBox_);

  animation_.setDuration(500);
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.35, 0.91), QPointF(0.33, 0.97), QPointF(1, 1));
  animation_.setEasingCurve(curve);
  connect(&animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { applyExpansion(value.toDouble()); });
  connect(card_, &TapArea::tapped, this, [this] { emit cardTapped(data_.index, data_.coin); });
}

QWidget* WalletListItemView::keystoreRow(int i) const {
  return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[i].area : nullptr;
}

void WalletListItemView::setChosenKeystore(std::optional<std::string> pubHash) {
  chosen_ = std::move(pubHash);
  for (const auto& row : rows_) row.area->setChosen(chosen_ == row.pubHash);
}

std::vector<QWidget*> WalletListItemView::focusOrder() const {
  std::vector<QWidget*> order{card_};
  for (const auto& row : rows_) order.push_back(row.area);
  return order;
}

void WalletListItemView::setData(WalletCardData data) {
  const bool coinChanged = data.coin != data_.coin;
  const bool keystoresChanged = data.keystores != data_.keystores;
  data_ = std::move(data);
  if (coinChanged) {
    icon_->setCoin(data_.coin);
    name_->setFullText(QString::fromStdString(data_.coin.name.value_or("")));
    symbol_->setText(coin_text::symbolLabel(data_.coin));
  }
  // The rows of every keystore are made when the card first opens: a home
  // of many wallets draws its collapsed cards without a widget or a parsed
  // keystore per wallet.
  if (keystoresChanged || coinChanged) dropRows();
  if (data_.selected && !rowsBuilt_) rebuildRows();
  updateTexts();
  runExpandCheck();
}

void WalletListItemView::dropRows() {
  const bool had = !rows_.empty();
  for (auto& row : rows_) delete row.area;
  rows_.clear();
  rowsBuilt_ = false;
  if (had) emit rowsChanged();
}

void WalletListItemView::rebuildRows() {
  dropRows();
  rowsBuilt_ = true;
  for (const auto& keystoreData : data_.keystores) {
    KeystoreRow row;
    row.pubHash = keystoreData.pubHash;
    row.area = new TapArea(rowsBox_);
    row.area->setObjectName("keystoreRow");
    row.area->setChosen(chosen_ == row.pubHash);
    auto* grid = new QVBoxLayout(row.area);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(2);
    auto* first = new QHBoxLayout();
    auto* second = new QHBoxLayout();
    row.name = elidedLabel({}, 10, true, row.area);
    row.balance = plainLabel({}, 10, false, row.area);
    row.address = plainLabel({}, 10, false, row.area);
    row.value = plainLabel({}, 10, false, row.area);
    row.balance->setObjectName("rowBalance");
    row.value->setObjectName("rowValue");
    row.balance->setAlignment(Qt::AlignRight);
    row.value->setAlignment(Qt::AlignRight);
    row.address->setMinimumWidth(40);
    row.address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(row.name, 1);
    first->addWidget(row.balance);
    second->addWidget(row.address, 1);
    second->addWidget(row.value);
    grid->addLayout(first);
    grid->addLayout(second);
    try {
      const auto keystore = keystore::Keystore::fromJson(json::parse<Json>(keystoreData.body));
      row.name->setFullText(QString::fromStdString(keystore.name));
      row.address->setText(QString::fromStdString(
          coin_text::chainAddress(keystore, data_.coin.currencyId.value_or(""))
              .value_or("unknown")));
    } catch (const std::exception&) {
      row.name->setFullText(QString::fromStdString(keystoreData.pubHash));
    }
    const db::KeystoreData captured = keystoreData;
    connect(row.area, &TapArea::tapped, this,
            [this, captured] { emit coinSelected(data_.index, captured, data_.coin); });
    rowsLayout_->addWidget(row.area);
    rows_.push_back(row);
  }
  emit rowsChanged();
}

void WalletListItemView::updateTexts() {
  const auto totals = WalletCardTotals::of(data_);
  const auto setIfChanged = [](QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
  };
  setIfChanged(total_, frame::DecimalPattern::balance(totals.totalBalance));
  setIfChanged(value_, frame::DisplayCurrency::valueText(totals.totalValue));
  const QString symbol = QString::fromStdString(data_.coin.dappSymbol.value_or(""));
  for (auto& row : rows_) {
    const double balance = WalletCardTotals::balanceOf(data_, row.pubHash);
    setIfChanged(row.balance, frame::DecimalPattern::balance(balance) + QLatin1Char(' ') + symbol);
    setIfChanged(row.value, frame::DisplayCurrency::valueText(balance * totals.price));
  }
}

void WalletListItemView::runExpandCheck() {
  const double target = data_.selected ? 1.0 : 0.0;
  if (animation_.state() == QAbstractAnimation::Running &&
      animation_.endValue().toDouble() == target) {
    return;
  }
  if (animation_.state() != QAbstractAnimation::Running && expansion_ == target) {
    applyExpansion(target);
    return;
  }
  // Changing the key values of an animation makes it report a value of
  // its own; the card turns from where it stands instead.
  const double from = expansion_;
  configuring_ = true;
  animation_.stop();
  animation_.setDuration(std::max(1, static_cast<int>(500 * std::abs(target - from))));
  animation_.setStartValue(from);
  animation_.setEndValue(target);
  configuring_ = false;
  animation_.start();
}

void WalletListItemView::applyExpansion(double value) {
  if (configuring_) return;
  expansion_ = value;
  const int full = rowsBox_->layout()->sizeHint().height();
  rowsBox_->setMaximumHeight(static_cast<int>(full * value));
  rowsBox_->setVisible(value > 0);
  arrow_->setText(arrowText(value > 0.5));
  // The header grows with the card into its larger form: a bigger icon and
  // bigger texts.
  header_->setFixedHeight(kCollapsedHeight +
                          static_cast<int>((kExpandedHeight - kCollapsedHeight) * value));
  const int icon = kCollapsedIcon + static_cast<int>((kExpandedIcon - kCollapsedIcon) * value);
  icon_->setFixedSize(icon, icon);
  const bool large = value > 0.5;
  setPixelSize(name_, large ? 18 : 14);
  setPixelSize(symbol_, large ? 14 : 10);
  setPixelSize(total_, large ? 16 : 14);
  setPixelSize(value_, large ? 12 : 10);
}

}  // namespace zw::home
