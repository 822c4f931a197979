/*
 * Shows an address with a button that hands it to the system browser, in the place a web page
 * would take. The constructor builds the column once, while the colours are set there and again on
 * each palette change, so they follow a change of theme. The address stays optional up to the
 * launch; without one the label is simply empty.
 */
#include "web/webview/external_launch_page.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/label_padding.h"
#include "frame/widget/plain_tool_tip.h"

namespace zw::web {

using frame::AppColors;

ExternalLaunchPage::ExternalLaunchPage(std::optional<QString> url, QWidget* parent)
    : QWidget(parent), url_(std::move(url)) {
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  address_ = new QLabel(this);
  address_->setTextFormat(Qt::PlainText);
  address_->setMaximumWidth(320);
  frame::padLabel(address_, QMargins(32, 0, 32, 0));
  QFont addressFont = address_->font();
  addressFont.setPixelSize(16);
  address_->setFont(addressFont);
  const QString text = url_.value_or(QString());
  // The text gets 256 pixels, the 320 of the maximum width less 32 of padding on both sides. It is
  // measured with the font set on the label above, and the tool tip keeps the whole address.
  address_->setText(QFontMetrics(addressFont).elidedText(text, Qt::ElideRight, 320 - 64));
  address_->setToolTip(frame::plainToolTip(text));
  column->addWidget(address_, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  launch_ = new QPushButton(frame::tr_("wallet_launch_external_browser"), this);
  launch_->setCursor(Qt::PointingHandCursor);
  column->addWidget(launch_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  // Has to come after both the label and the button are made, since it uses both.
  applyColours();
  connect(launch_, &QPushButton::clicked, this, &ExternalLaunchPage::launch);
}

// Never the wallet's own page again: that is what could not be shown.
void ExternalLaunchPage::launch() { frame::systemBrowserLaunch(this, url_); }

void ExternalLaunchPage::changeEvent(QEvent* event) {
  // applyColours sets the palette of the label, not of this page, so it does not bring the event
  // back here.
  if (event->type() == QEvent::PaletteChange) applyColours();
  QWidget::changeEvent(event);
}

void ExternalLaunchPage::applyColours() {
  QPalette palette = address_->palette();
  palette.setColor(QPalette::WindowText, QColor(AppColors::colorBotticelli));
  address_->setPalette(palette);
  const QRgb fill = AppColors::switchThemeMode(*this, AppColors::themeColor().primary,
                                               AppColors::primaryColorDark);
  launch_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                        " border-radius: 10px; padding: 16px; font-size: 14px; }")
                             .arg(QColor(fill).name()));
}

}  // namespace zw::web
