#include "sheets/keystore_selector_bottom_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/elided_label.h"
#include "sheets/row_text.h"

namespace zw::sheets {
namespace {

using frame::AppColors;

// A button as tall as what it holds: a push button sizes itself by its own
// text, and its badge, name and addresses would be pressed into that.
class KeystoreCard : public QPushButton {
 public:
  explicit KeystoreCard(QWidget* parent) : QPushButton(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  QSize sizeHint() const override { return layout()->totalSizeHint(); }
  QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
};

QLabel* plainLabel(const QString& text, QWidget* parent, int pointSize = 0, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font = label->font();
  if (pointSize > 0) font.setPixelSize(pointSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

KeystoreSelectorBottomWidget::KeystoreSelectorBottomWidget(KeystoreSelectorController* controller,
                                                           std::optional<QString> asker,
                                                           QWidget* parent)
    : QWidget(parent), controller_(controller) {
  controller_->setParent(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* message = plainLabel(frame::tr_("wallet_select_keystore_message"), this);
  message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  message->setWordWrap(true);
  column->addWidget(message);
  if (asker) {
    // A service outside the wallet asks: the person sees which one before
    // choosing a wallet to show it.
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* caption = plainLabel(frame::tr_("external_interface_session_asker"), this, 0, true);
    line->addWidget(caption, 0, Qt::AlignTop);
    asker_ = plainLabel(*asker, this);
    asker_->setObjectName(QStringLiteral("keystoreAsker"));
    asker_->setWordWrap(true);
    asker_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    asker_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(asker_, 1);
    column->addLayout(line);
  }

  list_ = new QScrollArea(this);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setMinimumHeight(96);
  list_->setMaximumHeight(256);
  // The cards are the stops; the list scrolls to the one the keyboard is on.
  list_->setFocusPolicy(Qt::NoFocus);
  auto* host = new QWidget(list_);
  rowsLayout_ = new QVBoxLayout(host);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(8);
  rowsLayout_->addStretch(1);
  list_->setWidget(host);
  list_->viewport()->setAutoFillBackground(false);
  host->setAutoFillBackground(false);
  column->addWidget(list_);

  connect(controller_, &KeystoreSelectorController::loaded, this,
          &KeystoreSelectorBottomWidget::showRows);
  frame::detach(controller_->load(), "keystore_selector_bottom_widget: load");
}

QPushButton* KeystoreSelectorBottomWidget::makeCard(const KeystoreRow& row, int index) {
  auto* card = new KeystoreCard(this);
  card->setObjectName(QStringLiteral("keystoreCard"));
  card->setMinimumHeight(64);
  card->setStyleSheet(QStringLiteral("QPushButton#keystoreCard { border: 0.5px solid %1; "
                                     "border-radius: 5px; text-align: left; padding: 0; }")
                          .arg(QColor::fromRgb(AppColors::colorBotticelli).name()));
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(16, 8, 8, 8);
  line->setSpacing(8);

  auto* badge = plainLabel(row.badge, card, 18, true);
  badge->setObjectName(QStringLiteral("keystoreBadge"));
  badge->setFixedSize(36, 36);
  badge->setAlignment(Qt::AlignCenter);
  const QColor ground = QColor::fromRgb(AppColors::parse(row.pubHash));
  badge->setStyleSheet(
      QStringLiteral("background: %1; color: %2; border-radius: 18px;")
          .arg(ground.name(), QColor::fromRgb(AppColors::textOn(ground.rgb())).name()));
  line->addWidget(badge, 0, Qt::AlignVCenter);

  auto* texts = new QGridLayout;
  texts->setHorizontalSpacing(6);
  texts->setVerticalSpacing(2);
  // One line, cut with "…" where the card ends: a long name with no blank
  // in it made the card wider than the sheet, and cut off the addresses
  // the person picks a wallet by.
  auto* name = new frame::ElidedLabel(card);
  name->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont nameFont = name->font();
  nameFont.setBold(true);
  name->setFont(nameFont);
  name->setFullText(row.name);
  name->setObjectName(QStringLiteral("keystoreName"));
  texts->addWidget(name, 0, 0, 1, 2);
  const std::pair<const char*, QString> lines[] = {
      {"zor_id", row.zorId}, {"eth_address", row.ethereum}, {"btc_address", row.bitcoin}};
  int at = 1;
  for (const auto& [key, value] : lines) {
    texts->addWidget(plainLabel(frame::tr_(key), card, 10), at, 0, Qt::AlignTop);
    // The whole address, wrapped where the card ends: the person picks a
    // wallet by it.
    auto* valueText = new RowText(RowText::Mode::Wrap, 10, card);
    valueText->setMaxLines(3);
    valueText->setText(value);
    valueText->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(valueText, at, 1);
    ++at;
  }
  texts->setColumnStretch(1, 1);
  line->addLayout(texts, 1);
  connect(card, &QPushButton::clicked, this, [this, index] { emit chosen(index); });
  return card;
}

void KeystoreSelectorBottomWidget::showRows() {
  for (QPushButton* card : cards_) card->deleteLater();
  cards_.clear();
  const std::vector<KeystoreRow>& rows = controller_->rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    QPushButton* card = makeCard(rows[i], static_cast<int>(i));
    rowsLayout_->insertWidget(static_cast<int>(i), card);
    cards_.push_back(card);
  }
  // The list takes the height of its cards (up to its greatest): a scroll
  // area does not pass the change of what it holds up to the sheet.
  const int width = list_->viewport()->width();
  int wanted = 0;
  for (QPushButton* card : cards_) wanted += card->heightForWidth(width) + rowsLayout_->spacing();
  list_->setMinimumHeight(std::clamp(wanted, 96, list_->maximumHeight()));
  if (!cards_.empty()) cards_.front()->setFocus(Qt::OtherFocusReason);
}

}  // namespace zw::sheets
