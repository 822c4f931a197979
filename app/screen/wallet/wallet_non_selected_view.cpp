/*
 * Shows a sample wallet card with made-up figures, to explain how a wallet list reads and where to
 * tap. The constructor draws one set of random numbers and fills the labels from it once, so the
 * ZOR amounts and their currency values share one price. Painting only fills the background behind
 * the card.
 */
#include "screen/wallet/wallet_non_selected_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "defines/app_colors.h"
#include "defines/decimal_pattern.h"
#include "defines/translations.h"
#include "screen/wallet/home_style.h"

namespace zw::home {
namespace {

// The fraction is appended as digits, not counted in hundredths: 7 and 5 give "7.50", so 7.5, and
// 7 and 100 give "7.1000", so 7.1. The closing zero never changes the value.
double decimalOf(int whole, int fraction) {
  return (QString::number(whole) + QLatin1Char('.') + QString::number(fraction) + QLatin1Char('0'))
      .toDouble();
}

// Qt style sheets read a whole-number alpha on a scale up to 255, unlike the 0 to 1 of web CSS, so
// qAlpha goes in unscaled.
QString colorCss(QRgb color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(qRed(color))
      .arg(qGreen(color))
      .arg(qBlue(color))
      .arg(qAlpha(color));
}

QLabel* hint(const QString& text, QRgb color, QWidget* parent) {
  auto* label = plainLabel(QStringLiteral("☝ ") + text, 12, true, parent);
  label->setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 2px 6px;")
                           .arg(colorCss(color), colorCss(frame::AppColors::whiteColorA85)));
  return label;
}

}  // namespace

// The upper bound of bounded() is exclusive: the price has a whole part of 50 to 124, each amount
// one of 1 to 100. Fractions start at 1, so no figure is a round number. The caller supplies the
// generator, so a source other than the global one can be used.
GuideDemo GuideDemo::draw(QRandomGenerator& random) {
  GuideDemo demo;
  demo.price = decimalOf(random.bounded(50, 125), random.bounded(1, 101));
  for (double& amount : demo.amounts) {
    amount = decimalOf(random.bounded(1, 101), random.bounded(1, 101));
  }
  return demo;
}

WalletNonSelectedView::WalletNonSelectedView(QWidget* parent)
    : QWidget(parent), demo_(GuideDemo::draw(*QRandomGenerator::global())) {
  setObjectName("walletGuide");
  // Clicks and taps go to whatever lies beneath, so the guide never blocks it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(64, 24, 64, 24);
  column->addStretch(1);
  auto* title = plainLabel(frame::tr_("wallet_detail_guide_title"), 22, true, this);
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  column->addWidget(title);
  column->addSpacing(24);

  auto* card = new QFrame(this);
  card->setObjectName("guideCard");
  card->setMaximumWidth(360);
  // The id selector keeps the border on the card itself. A plain QFrame rule would also frame the
  // labels and separator lines, since QLabel derives from QFrame. The hints override the label
  // colour with their own style sheets.
  card->setStyleSheet(
      QStringLiteral("#guideCard { background: white; border: 1px solid %1; "
                     "border-radius: 5px; } QLabel { color: %2; }")
          .arg(colorCss(frame::AppColors::colorAliceBlue), colorCss(frame::AppColors::colorNero)));
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(16, 16, 16, 16);
  auto* header = new QHBoxLayout();
  auto* names = new QVBoxLayout();
  names->addWidget(plainLabel(frame::tr_("wallet_detail_guide_noname"), 18, true, card));
  names->addWidget(plainLabel(QStringLiteral("ZOR"), 14, false, card));
  // The stretch of 1 gives the names the spare width and pushes the sums to the right edge.
  header->addLayout(names, 1);
  auto* sums = new QVBoxLayout();
  auto* total = plainLabel(frame::DecimalPattern::amount(demo_.total()), 16, true, card);
  total->setObjectName("guideTotal");
  total->setAlignment(Qt::AlignRight);
  auto* value =
      plainLabel(frame::DisplayCurrency::valueText(demo_.total() * demo_.price), 12, false, card);
  value->setAlignment(Qt::AlignRight);
  sums->addWidget(total);
  sums->addWidget(value);
  header->addLayout(sums);
  cardColumn->addLayout(header);
  cardColumn->addWidget(
      hint(frame::tr_("wallet_detail_guide_tap_to_expand"), frame::AppColors::colorRuby, card));
  // Each amount adds a separator and two lines: the amount in ZOR above, its value at the shared
  // price below. An amount of 2.5 at a price of 60.1 is valued at 150.25.
  for (const double amount : demo_.amounts) {
    auto* line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    cardColumn->addWidget(line);
    auto* upper = new QHBoxLayout();
    upper->addWidget(plainLabel(frame::tr_("wallet_detail_guide_noname"), 10, false, card), 1);
    auto* amountLabel =
        plainLabel(frame::DecimalPattern::amount(amount) + QStringLiteral(" ZOR"), 10, false, card);
    amountLabel->setObjectName("guideAmount");
    upper->addWidget(amountLabel);
    cardColumn->addLayout(upper);
    auto* lower = new QHBoxLayout();
    lower->addWidget(plainLabel(frame::tr_("wallet_detail_guide_zor_id"), 9, false, card), 1);
    lower->addWidget(
        plainLabel(frame::DisplayCurrency::valueText(amount * demo_.price), 10, false, card));
    cardColumn->addLayout(lower);
  }
  cardColumn->addWidget(
      hint(frame::tr_("wallet_detail_guide_tap_to_detail"), frame::AppColors::primaryColor, card));
  column->addWidget(card, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

// The shade is asked for at each paint instead of being stored at construction.
void WalletNonSelectedView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), themeShade(*this, 200, 900));
}

}  // namespace zw::home
