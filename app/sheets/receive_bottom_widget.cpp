/*
 * Lays out the receive sheet as one column: QR code, caption, address, copy control and share
 * button. The address is read from the controller in the constructor and not refreshed, and the
 * two buttons call straight into the controller. The way back is the controller's copied() signal,
 * which raises a short toast; the result of a share is not used here.
 */
#include "sheets/receive_bottom_widget.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <chrono>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/glyph.h"
#include "frame/widget/qr_code_widget.h"

namespace zw::sheets {
namespace {

using frame::AppColors;

constexpr int kQrBox = 140;
// Taken off both sides of the box: 140 - 2 * 8 leaves 124 pixels for the code.
constexpr int kQrPadding = 8;

}  // namespace

ReceiveBottomWidget::ReceiveBottomWidget(ReceiveController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  // The widget becomes the controller's parent and deletes it when it goes, so the caller must not
  // keep the controller in another owner.
  controller_->setParent(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  qr_ = new QLabel(this);
  qr_->setObjectName(QStringLiteral("receiveQr"));
  qr_->setAlignment(Qt::AlignCenter);
  qr_->setFixedSize(kQrBox, kQrBox);
  qr_->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; padding: %2px;")
                         .arg(QColor::fromRgb(AppColors::colorAliceBlue).name())
                         .arg(kQrPadding));
  // Whole pixels per module keep the code sharp for a scanner.
  const QImage code = frame::QrCodeWidget::render(controller_->address(), kQrBox - 2 * kQrPadding,
                                                  QColor::fromRgb(AppColors::colorNero));
  // A null image leaves the box empty; the address below can still be read and copied.
  if (!code.isNull()) qr_->setPixmap(QPixmap::fromImage(code));
  column->addWidget(qr_, 0, Qt::AlignHCenter);

  auto* caption = new QLabel(frame::tr_("wallet_receive_receive_address"), this);
  caption->setTextFormat(Qt::PlainText);
  QFont small = caption->font();
  small.setPixelSize(12);
  caption->setFont(small);
  column->addWidget(caption);
  address_ = new QLabel(controller_->address(), this);
  address_->setObjectName(QStringLiteral("receiveAddress"));
  // QLabel guesses the format by default; plain text shows the address character for character.
  address_->setTextFormat(Qt::PlainText);
  address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  address_->setWordWrap(true);
  column->addWidget(address_);

  copy_ = new QToolButton(this);
  copy_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  copy_->setAutoRaise(true);
  copy_->setText(frame::tr_("copy"));
  copy_->setIcon(frame::glyphIcon(frame::Glyph::Copy, palette().color(QPalette::WindowText)));
  column->addWidget(copy_, 0, Qt::AlignRight);

  share_ = new QPushButton(frame::tr_("wallet_share_url_address"), this);
  share_->setObjectName(QStringLiteral("share_button"));
  share_->setFixedHeight(36);
  share_->setDefault(true);
  column->addWidget(share_);

  connect(copy_, &QToolButton::clicked, controller_, &ReceiveController::copy);
  connect(share_, &QPushButton::clicked, controller_, &ReceiveController::share);
  connect(controller_, &ReceiveController::copied, this, [] {
    frame::Feedback::instance().showToast(frame::tr_("copied_to_clipboard"),
                                          std::chrono::seconds(1));
  });
}

}  // namespace zw::sheets
