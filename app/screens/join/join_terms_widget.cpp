/*
 * Shows the documents to accept and lets the user on once all are accepted. The state lives in
 * agreement_ alone: a click on a box or the end of a document's sheet writes to it, and refresh()
 * then copies it to the boxes and the "next" button. openDocument() loads the HTML, shows it in a
 * TermsContentWidget and waits for the sheet's result, which is true when its accept button closed
 * it.
 */
#include "screens/join/join_terms_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <chrono>

#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/text_drag_guard.h"
#include "network/config/asset_bundle.h"
#include "screens/join/join_style.h"

namespace zw::screens {
namespace {

using frame::AppColors;
using namespace std::chrono_literals;

// Serves as both the label of the document's box and the title of its sheet. A new document needs
// a case here, or both stay blank.
QString documentTitle(TermsDocument document) {
  switch (document) {
    case TermsDocument::TermsOfUse:
      return frame::tr_("sm10_a10_text_02");
    case TermsDocument::PlatformTermsOfUse:
      return frame::tr_("sm10_a10_text_02_01");
    case TermsDocument::PrivacyPolicy:
      return frame::tr_("sm10_a10_text_03");
  }
  return {};
}

// Completes the object names of a row, as in "acceptPrivacyPolicy" and "viewPrivacyPolicy". The
// platform terms use "PlatformTerms", shorter than their enumerator.
QString objectSuffix(TermsDocument document) {
  switch (document) {
    case TermsDocument::TermsOfUse:
      return QStringLiteral("TermsOfUse");
    case TermsDocument::PlatformTermsOfUse:
      return QStringLiteral("PlatformTerms");
    case TermsDocument::PrivacyPolicy:
      return QStringLiteral("PrivacyPolicy");
  }
  return {};
}

QFrame* line(QWidget* parent) {
  auto* rule = new QFrame(parent);
  rule->setFixedHeight(1);
  rule->setStyleSheet(
      QStringLiteral("background: %1;").arg(QColor::fromRgba(AppColors::colorHeather).name()));
  return rule;
}

}  // namespace

JoinTermsWidget::JoinTermsWidget(std::function<void()> onNext, QWidget* parent)
    : QWidget(parent), onNext_(std::move(onNext)) {
  setObjectName(QStringLiteral("joinTerms"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(join_style::header(this, &close_));

  auto* content = new QVBoxLayout;
  content->setContentsMargins(24, 0, 24, 24);
  content->addWidget(join_style::title(frame::tr_("new_create"), this));
  content->addWidget(join_style::body(frame::tr_("sm10_text_terms"), this));
  content->addSpacing(16);
  content->addWidget(join_style::stepBadge(QStringLiteral("1"), this));
  content->addSpacing(8);

  all_ = new QCheckBox(frame::tr_("sm10_a10_text_01"), this);
  all_->setObjectName(QStringLiteral("acceptAll"));
  // clicked, unlike toggled, is not emitted by setChecked(), so refresh() can set the boxes
  // without running these handlers again.
  connect(all_, &QCheckBox::clicked, this, [this](bool checked) {
    agreement_.setAll(checked);
    refresh();
  });
  content->addWidget(all_);
  content->addWidget(line(this));

  for (const TermsDocument document : kTermsDocuments) {
    auto* row = new QHBoxLayout;
    auto* box = new QCheckBox(documentTitle(document), this);
    box->setObjectName(QStringLiteral("accept") + objectSuffix(document));
    // The document is captured by value because the loop variable is gone when the click comes.
    connect(box, &QCheckBox::clicked, this, [this, document](bool checked) {
      agreement_.set(document, checked);
      refresh();
    });
    auto* view = new QPushButton(frame::tr_("sm10_a10_text_04"), this);
    view->setObjectName(QStringLiteral("view") + objectSuffix(document));
    view->setFlat(true);
    connect(view, &QPushButton::clicked, this, [this, document] {
      frame::detach(openDocument(document), "join_terms_widget: openDocument");
    });
    row->addWidget(box, 1);
    row->addWidget(view);
    content->addLayout(row);
    content->addWidget(line(this));
    boxes_[document] = box;
    views_[document] = view;
  }
  content->addStretch(1);
  next_ = join_style::bottomButton(frame::tr_("next"), this);
  next_->setObjectName(QStringLiteral("termsNext"));
  connect(next_, &QPushButton::clicked, this, [this] {
    // The callback may be empty, and then the button does nothing.
    if (agreement_.allAgrees() && onNext_) onNext_();
  });
  content->addWidget(next_);
  join_style::addContent(column, content);
  refresh();
}

// Call this after each change to agreement_. The "all" box is derived, not stored: with two of
// three accepted it is clear, and the third acceptance ticks it.
void JoinTermsWidget::refresh() {
  all_->setChecked(agreement_.allAgrees());
  for (const auto& [document, box] : boxes_) box->setChecked(agreement_.accepted(document));
  next_->setEnabled(agreement_.allAgrees());
}

QCoro::Task<void> JoinTermsWidget::openDocument(TermsDocument document) {
  // The sheet may end after this page is gone, so the page is checked before its state is touched.
  QPointer<JoinTermsWidget> self(this);
  QString html;
  // The text is loaded before a sheet is made, so a failed load shows only the error and leaves
  // the document's earlier acceptance as it was.
  try {
    html =
        QString::fromStdString(config::loadAssetString(termsAssetName(document, termsLocaleTag())));
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[Join] ");
    frame::Feedback::instance().showError(frame::tr_("error_file"), 2s);
    co_return;
  }
  auto* sheet = new TermsContentWidget(html);
  frame::SheetOptions options(documentTitle(document));
  options.name = QStringLiteral("terms");
  const frame::RouteResult result = co_await frame::SheetHost::open(sheet, options);
  if (!self) co_return;
  // A sheet that ends without a value counts as a refusal, so reopening an accepted document and
  // dismissing it takes the acceptance back.
  agreement_.set(document, result && result->toBool());
  refresh();
}

TermsContentWidget::TermsContentWidget(const QString& html, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("termsContent"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 0, 16, 16);
  auto* browser = new QTextBrowser(this);
  browser->setObjectName(QStringLiteral("termsDocument"));
  // A click on a link must not replace the document being read; with this off, the browser follows
  // none by itself.
  browser->setOpenLinks(false);
  browser->setFrameShape(QFrame::NoFrame);
  browser->setMinimumHeight(320);
  browser->document()->setDocumentMargin(8);
  browser->setHtml(html);
  frame::guardTextDrag(browser);
  // The stretch gives the browser the spare height, while the button below keeps its fixed 36.
  column->addWidget(browser, 1);
  column->addSpacing(16);
  accept_ = new QPushButton(frame::tr_("accept"), this);
  accept_->setObjectName(QStringLiteral("termsAccept"));
  accept_->setFixedHeight(36);
  accept_->setDefault(true);
  accept_->setStyleSheet(QStringLiteral("QPushButton { font-size: 14px; border-radius: 4px; }"));
  // The true sent here is what openDocument() reads as acceptance.
  connect(accept_, &QPushButton::clicked, this,
          [this] { frame::SheetHost::close(this, QVariant(true)); });
  column->addWidget(accept_);
}

}  // namespace zw::screens
