/*
 * Builds a still picture of a wallet card out of ordinary labels and layouts, to fill the place of
 * a coin's detail. The demo numbers are drawn once, when the view is made, and the sums on the
 * card are worked out from them, so the header and the coin lines agree. The card has two parts,
 * the header and the coin lines, and layered() pairs each with a hint that lies over it. The view
 * lets mouse input through and paints its own background.
 */
#include "home/wallet_non_selected_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/display_currency.h"
#include "frame/defines/translations.h"
#include "home/home_style.h"
#include "frame/widget/glyph.h"

namespace zw::home {
namespace {

double decimalOf(int whole, int fraction) {
  return (QString::number(whole) + QLatin1Char('.') + QString::number(fraction) + QLatin1Char('0'))
      .toDouble();
}

// Writes the alpha as an integer from 0 to 255 beside the other channels, so opaque red becomes
// rgba(255,0,0,255) and a translucent colour keeps its alpha in the style sheet.
QString colorCss(QRgb color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(qRed(color))
      .arg(qGreen(color))
      .arg(qBlue(color))
      .arg(qAlpha(color));
}

// A hint laid over a part of the demo card: the pointing hand (48), `inset`
// in from the part's left edge, over the text (12, bold, on a veil of
// white), which may take the part's whole width. It takes no taps, like the
// rest of the guide.
QWidget* hint(const char* name, const QString& text, const QColor& color, int inset,
              QWidget* parent) {
  auto* layer = new QWidget(parent);
  layer->setObjectName(QString::fromLatin1(name));
  layer->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* column = new QVBoxLayout(layer);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // This stretch and the one after the text share the spare height, which keeps the hand and the
  // text together in the middle of the layer.
  column->addStretch(1);
  auto* icon = new QLabel(layer);
  icon->setObjectName(QStringLiteral("hintIcon"));
  icon->setPixmap(
      frame::glyphPixmap(frame::Glyph::TouchApp, 48, color, layer->devicePixelRatioF()));
  icon->setAlignment(Qt::AlignCenter);
  auto* iconRow = new QHBoxLayout();
  // The hand is centred in what the inset leaves, so it moves by half the inset: in a layer 300
  // wide, an inset of 50 puts its centre at 175 and not at 150. The text below has no inset and
  // stays centred on the whole width.
  iconRow->setContentsMargins(inset, 0, 0, 0);
  iconRow->addWidget(icon, 1, Qt::AlignHCenter);
  column->addLayout(iconRow);
  auto* label = plainLabel(text, 12, true, layer);
  label->setObjectName(QStringLiteral("hintText"));
  label->setAlignment(Qt::AlignCenter);
  // The card's style sheet colours every QLabel inside it. A sheet set on the label itself takes
  // precedence, so the hint keeps its own colour.
  label->setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 2px 6px;")
                           .arg(colorCss(color.rgba()), colorCss(frame::AppColors::whiteColorA85)));
  column->addWidget(label, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return layer;
}

// `beneath` with `over` drawn on top of it, both filling the same place.
QWidget* layered(QWidget* beneath, QWidget* over, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* stack = new QStackedLayout(box);
  stack->setStackingMode(QStackedLayout::StackAll);
  stack->setContentsMargins(0, 0, 0, 0);
  // Both parts were made as children of the card; from here the box owns them and deletes them.
  beneath->setParent(box);
  over->setParent(box);
  // The first widget added becomes the stack's current one, and StackAll shows the current one in
  // front. Adding `over` first therefore puts it on top, and the raise below states the same order
  // outright.
  stack->addWidget(over);
  stack->addWidget(beneath);
  over->raise();
  return box;
}

// Zero turns give the upward arrow and any other count the one to the right. The sign is set at
// half the side of its square box: a box of 32 has text of 16.
QLabel* arrow(int size, int quarterTurns, QWidget* parent) {
  auto* label = plainLabel(quarterTurns == 0 ? QStringLiteral("▴") : QStringLiteral("▸"), size / 2,
                           false, parent);
  label->setFixedSize(size, size);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// The upper bound of bounded() is excluded, so the price has a whole part from 50 to 124 and each
// amount one from 1 to 100. The fraction integer runs from 1 to 100, never 0, which makes the
// smallest price 50.1 and the largest 124.99.
GuideDemo GuideDemo::draw(QRandomGenerator& random) {
  GuideDemo demo;
  demo.price = decimalOf(random.bounded(50, 125), random.bounded(1, 101));
  for (double& amount : demo.amounts) {
    amount = decimalOf(random.bounded(1, 101), random.bounded(1, 101));
  }
  return demo;
}

// The numbers are drawn in the initializer list because the labels made in the body read them;
// they are not drawn again for this view.
WalletNonSelectedView::WalletNonSelectedView(QWidget* parent)
    : QWidget(parent), demo_(GuideDemo::draw(*QRandomGenerator::global())) {
  setObjectName("walletGuide");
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
  card->setStyleSheet(
      QStringLiteral("#guideCard { background: white; border: 1px solid %1; "
                     "border-radius: 5px; } QLabel { color: %2; }")
          .arg(colorCss(frame::AppColors::colorAliceBlue), colorCss(frame::AppColors::colorNero)));
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(16, 16, 16, 16);
  cardColumn->setSpacing(0);

  // The header layer: the emblem, the names, the sums and the arrow, with
  // the hint that a tap on a card expands it.
  auto* headerRow = new QWidget(card);
  headerRow->setObjectName("guideHeader");
  auto* header = new QHBoxLayout(headerRow);
  header->setContentsMargins(0, 0, 0, 0);
  auto* emblem = new CoinIcon(64, headerRow);
  // Only the symbol is filled in; the other fields of the demo coin keep their defaults.
  data::CoinServiceInfo zor;
  zor.dappSymbol = "ZOR";
  emblem->setCoin(zor);
  header->addWidget(emblem);
  auto* names = new QVBoxLayout();
  names->addWidget(plainLabel(frame::tr_("wallet_detail_guide_noname"), 18, true, headerRow));
  names->addWidget(plainLabel(QStringLiteral("ZOR"), 14, false, headerRow));
  header->addLayout(names, 1);
  auto* sums = new QVBoxLayout();
  // The header shows the sum of both amounts and its worth. With a price of 100.5 and amounts of
  // 2.5 and 3.25 these are 5.75 and 577.875 before formatting, and the lines below are worth
  // 251.25 and 326.625.
  auto* total = plainLabel(frame::DecimalPattern::amount(demo_.total()), 16, true, headerRow);
  total->setObjectName("guideTotal");
  total->setAlignment(Qt::AlignRight);
  auto* value = plainLabel(frame::DisplayCurrency::valueText(demo_.total() * demo_.price), 12,
                           false, headerRow);
  value->setAlignment(Qt::AlignRight);
  sums->addWidget(total);
  sums->addWidget(value);
  header->addLayout(sums);
  header->addWidget(arrow(32, 0, headerRow));
  cardColumn->addWidget(
      layered(headerRow,
              hint("guideExpandHint", frame::tr_("wallet_detail_guide_tap_to_expand"),
                   QColor::fromRgba(frame::AppColors::colorRuby), 50, card),
              card));

  // The coin layer: the demo coin lines, with the hint that a tap on a coin
  // opens its detail.
  auto* lines = new QWidget(card);
  lines->setObjectName("guideLines");
  auto* linesColumn = new QVBoxLayout(lines);
  linesColumn->setContentsMargins(0, 0, 0, 0);
  for (const double amount : demo_.amounts) {
    auto* line = new QFrame(lines);
    line->setFrameShape(QFrame::HLine);
    linesColumn->addWidget(line);
    auto* coin = new QHBoxLayout();
    auto* texts = new QVBoxLayout();
    auto* upper = new QHBoxLayout();
    upper->addWidget(plainLabel(frame::tr_("wallet_detail_guide_noname"), 10, false, lines), 1);
    auto* amountLabel = plainLabel(frame::DecimalPattern::amount(amount) + QStringLiteral(" ZOR"),
                                   10, false, lines);
    amountLabel->setObjectName("guideAmount");
    upper->addWidget(amountLabel);
    texts->addLayout(upper);
    auto* lower = new QHBoxLayout();
    lower->addWidget(plainLabel(frame::tr_("wallet_detail_guide_zor_id"), 9, false, lines), 1);
    lower->addWidget(
        plainLabel(frame::DisplayCurrency::valueText(amount * demo_.price), 10, false, lines));
    texts->addLayout(lower);
    coin->addLayout(texts, 1);
    coin->addWidget(arrow(24, 1, lines));
    linesColumn->addLayout(coin);
  }
  cardColumn->addWidget(
      layered(lines,
              hint("guideDetailHint", frame::tr_("wallet_detail_guide_tap_to_detail"),
                   QColor::fromRgba(frame::AppColors::primaryColor), 150, card),
              card));
  column->addWidget(card, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

// Fills the whole widget first; Qt paints the child widgets, the white card among them, after
// their parent.
void WalletNonSelectedView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), themeShade(*this, 200, 900));
}

}  // namespace zw::home
