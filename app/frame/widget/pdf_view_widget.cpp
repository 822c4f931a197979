#include "frame/widget/pdf_view_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/pdf_file_cache.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "frame/widget/glyph.h"
#include "frame/widget/navigator.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"

namespace zw::frame {

using namespace std::chrono_literals;

PdfViewWidget::PdfViewWidget(QUrl uri, std::optional<QString> title, QWidget* parent)
    : QWidget(parent), uri_(std::move(uri)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("pdfTitleBar"));
  bar_->setFixedHeight(64);
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(0);
  title_ = new QLabel(title ? *title : tr_("no_name"), bar_);
  title_->setTextFormat(Qt::PlainText);
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The page count is only known once a document is drawn: a blank until then.
  counter_ = new QLabel(QStringLiteral(" "), bar_);
  counter_->setTextFormat(Qt::PlainText);
  close_ = new QToolButton(bar_);
  close_->setObjectName(QStringLiteral("pdfClose"));
  close_->setFixedSize(32, 32);
  close_->setAutoRaise(true);
  close_->setIconSize(QSize(24, 24));
  close_->setCursor(Qt::PointingHandCursor);
  // Gaps: the title's 16 and the counter's 8; then the print button's
  // place, empty here (this desktop keeps no copy to print), with 8 either
  // side; then the close button's 8.
  row->addWidget(title_, 1);
  row->addSpacing(16 + 8);
  row->addWidget(counter_);
  row->addSpacing(8 + 8 + 8 + 8);
  row->addWidget(close_);
  column->addWidget(bar_);
  body_ = new QLabel(tr_("now_loading"), this);
  body_->setAlignment(Qt::AlignCenter);
  column->addWidget(body_, 1);
  connect(close_, &QToolButton::clicked, this, &PdfViewWidget::closePage);
  applyColors();
}

QCoro::Task<void> PdfViewWidget::open(QUrl uri, std::optional<QString> title,
                                      Navigator* navigator) {
  Navigator* target = navigator ? navigator : Navigator::of(nullptr);
  if (!target) co_return;
  auto* page = new PdfViewWidget(std::move(uri), std::move(title));
  co_await target->pushPage(page, QStringLiteral("/pdf_view"));
}

void PdfViewWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  frame::detach(loadPdfFile(), "pdf_view_widget: loadPdfFile");
}

QCoro::Task<void> PdfViewWidget::loadPdfFile() {
  QPointer<PdfViewWidget> self(this);
  const QString scheme = uri_.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
    // A local document would need a renderer of our own; this desktop has
    // only the system's viewer for downloaded ones.
    Feedback::instance().showError(tr_("not_supported"), 500ms);
    closePage();
    co_return;
  }
  std::optional<QString> path;
  try {
    const auto file = co_await PdfFileCache::getSingleFile(uri_);
    path = QString::fromStdString(file.string());
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "pdf download failed : ");
  }
  // Closed by the person while the document came: nothing more to show.
  if (!self || closing_) co_return;
  if (!path) {
    // Said as what it is (a missing document, no connection, a page that
    // is no PDF): "something went wrong" left the person guessing.
    Feedback::instance().showError(tr_("pdf_not_downloaded"), 1s);
    closePage();
    co_return;
  }
  // The page goes whatever the viewer does. Without a viewer the person
  // learns why nothing opened, and where the document is, to open it some
  // other way; the notice stays until dismissed.
  closePage();
  const QString file = *path;
  portOf<DocumentOpener>(this)->open(file, [file] {
    logPrint(LogChannel::Main, "pdf viewer could not show the document");
    PinnedNotice::instance().show(tr_("pdf_viewer_missing"), file);
  });
}

void PdfViewWidget::closePage() {
  if (closing_) return;
  closing_ = true;
  // After the current event, so a page that closes as it opens is fully on
  // the stack first.
  QTimer::singleShot(0, this, [this] {
    emit finished();
    if (Navigator* navigator = Navigator::of(this)) navigator->finish(this);
  });
}

void PdfViewWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    closePage();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PdfViewWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) applyColors();
}

void PdfViewWidget::applyColors() {
  const QColor border(AppColors::switchThemeMode(*this, AppColors::themeColorDark().shade(50),
                                                 AppColors::themeColorDark().shade(800)));
  bar_->setStyleSheet(
      QStringLiteral("#pdfTitleBar { border-bottom: 1px solid %1; }").arg(border.name()));
  const QColor text = palette().color(QPalette::WindowText);
  title_->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 500;"));
  counter_->setStyleSheet(QStringLiteral("font-size: 12px;"));
  close_->setIcon(glyphIcon(Glyph::Close, text, 24));
}

}  // namespace zw::frame
