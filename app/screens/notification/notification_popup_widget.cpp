/*
 * Builds the notice pop-up and the viewer it opens for a notice that is a document. The notices
 * are copied in once, one page is made for each, and a page's tap comes back as an index into that
 * list, from which followLink picks the browser, the deep-link dispatcher or the viewer. Neither
 * widget closes itself: their buttons ask NoticeDialog to close the dialog around them, so both
 * must be opened inside one. The link and the stored day are handled in coroutines that may
 * outlive the pop-up, so what they need after a wait is held by copy or guarded pointer.
 */
#include "screens/notification/notification_popup_widget.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "bridge/tasks.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/detach.h"
#include "frame/widget/elided_lines.h"
#include "frame/widget/feedback.h"
#include "frame/widget/glyph.h"
#include "frame/widget/icon_label_widget.h"
#include "frame/widget/ports.h"
#include "frame/widget/text_drag_guard.h"
#include "frame/widget/theme.h"
#include "network/config/configuration.h"
#include "screens/notification/deep_link_hook.h"
#include "screens/notification/notice_dialog.h"
#include "screens/notification/notice_text.h"

namespace zw::screens {
namespace {

using frame::AppColors;

// An absent value and an empty one come out alike; a caller that must tell them apart tests the
// optional itself, as followLink does with the link path.
QString text(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

// Keeps white text legible over a bright picture. The widget takes ownership of the effect, and a
// widget holds one effect at a time, so a second call would replace the first shadow.
void addShadow(QWidget* widget) {
  auto* shadow = new QGraphicsDropShadowEffect(widget);
  shadow->setColor(QColor::fromRgba(AppColors::colorBlackA70));
  shadow->setOffset(1, 1);
  shadow->setBlurRadius(3);
  widget->setGraphicsEffect(shadow);
}

// `ring`: the focus mark around the button, in a colour that stands out
// from the panel it sits on.
QString buttonStyle(QRgb background, QRgb foreground, QRgb ring) {
  // The two-pixel border is there, transparent, without focus too; focus only colours it, so the
  // label does not shift when the keyboard arrives. QColor::name() writes no alpha, so a
  // translucent colour passed in comes out opaque.
  return QStringLiteral(
             "QPushButton { background: %1; color: %2; font-size: 14px; "
             "border: 2px solid transparent; border-radius: 4px; padding: 0 8px; } "
             "QPushButton:focus { border-color: %3; }")
      .arg(QColor::fromRgba(background).name(), QColor::fromRgba(foreground).name(),
           QColor::fromRgba(ring).name());
}

// Renders a document from outside without fetching anything it names
// (pictures, style sheets, local files).
class SealedTextBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  // An invalid variant means "nothing found", so the text is laid out without the resource it
  // asked for.
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

// The page has no layout: the picture and both labels are plain children, and resizeEvent gives
// them their places and cuts their texts. The notice is copied, so the page does not depend on the
// caller's.
NoticePage::NoticePage(const net::Popup& popup, QWidget* parent) : QWidget(parent), popup_(popup) {
  setCursor(Qt::PointingHandCursor);
  setProperty("inkWell", true);
  const frame::ImageContent picture(
      frame::ImageContentType::NETWORK_RASTER, text(popup.imageUrl()),
      QSizeF(NotificationPopupWidget::kWidth, NotificationPopupWidget::kPageHeight));
  // The theme's colour stands behind the picture, so the white texts read
  // while it loads or when there is none.
  setAttribute(Qt::WA_StyledBackground);
  // The style sheet below selects by this name, so the background stays on the page and does not
  // cascade to the labels and the picture.
  setObjectName(QStringLiteral("noticePage"));
  setStyleSheet(QStringLiteral("#noticePage { background: %1; }")
                    .arg(QColor::fromRgba(AppColors::primaryColor).name()));
  picture_ = picture.makeWidget(this);
  // The picture covers the whole page; unless the mouse passes through it, the page's own
  // mouseReleaseEvent would not be the first to see a click. The labels get the same attribute
  // below.
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);

  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("noticeTitle"));
  // QLabel otherwise guesses the format, and a title that looks like HTML would be rendered as
  // such.
  title_->setTextFormat(Qt::PlainText);
  title_->setStyleSheet(QStringLiteral("color: white; font-size: 12px; font-weight: 700;"));
  title_->setText(text(popup.title()));
  addShadow(title_);

  contents_ = new QLabel(this);
  contents_->setObjectName(QStringLiteral("noticeContents"));
  contents_->setTextFormat(Qt::PlainText);
  contents_->setWordWrap(true);
  contents_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  contents_->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: 700;"));
  // Kept whole beside the label, because each resize cuts it afresh; cutting the label's own text
  // again could never bring words back when the page grows.
  contentsText_ = cleanNoticeContents(popup.contents());
  contents_->setText(contentsText_);
  addShadow(contents_);
  for (QWidget* label : {static_cast<QWidget*>(title_), static_cast<QWidget*>(contents_)}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

void NoticePage::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the page before release is no tap. The base class is called after
  // the signal, so a slot must not delete the page on the spot.
  if (rect().contains(event->position().toPoint())) emit tapped();
  QWidget::mouseReleaseEvent(event);
}

// On a page of 300 by 400 the title is 284 wide, and the contents have a room of 252 by 312
// starting at 24, 24. With a line spacing of 20 their box is 64 high and starts at 271 (335 - 64),
// so it sits at the bottom of the room.
void NoticePage::resizeEvent(QResizeEvent*) {
  picture_->setGeometry(rect());
  const QFontMetrics titleMetrics(title_->font());
  const int titleWidth = width() - 16;
  // Cut from the notice's title, not from the label's text, which may have been shortened by an
  // earlier resize. The width is held at zero or more for a page narrower than 16.
  title_->setText(
      titleMetrics.elidedText(text(popup_.title()), Qt::ElideRight, std::max(0, titleWidth)));
  title_->setGeometry(8, 8, titleWidth, titleMetrics.height() + 2);
  // At most three lines at the bottom right, inside 24 / 24 / 24 / 64; a
  // longer text ends its third line with "…".
  contents_->ensurePolished();
  // Read only after the label is polished: before that the style sheet's 16px bold may not have
  // reached its font, and the box would be measured for another one.
  const QFontMetrics metrics(contents_->font());
  const int lines = 3;
  const int boxHeight = metrics.lineSpacing() * lines + 4;
  const QRect room = rect().adjusted(24, 24, -24, -64);
  // On a page too low for three lines the box starts at the room's top and takes its height,
  // instead of climbing over the title.
  contents_->setGeometry(room.left(), std::max(room.top(), room.bottom() - boxHeight), room.width(),
                         std::min(boxHeight, room.height()));
  // Must follow setGeometry, since the lines are broken at the width the label has just been
  // given.
  contents_->setText(frame::elidedLines(contentsText_, contents_->font(),
                                        contents_->contentsRect().width(), lines));
}

// The list is filled here and not changed afterwards, which is what lets a page's number serve as
// the index of its notice for as long as the pop-up lives.
NotificationPopupWidget::NotificationPopupWidget(std::vector<net::Popup> popups,
                                                 bool offerDoNotShowToday, QWidget* parent)
    : QWidget(parent), popups_(std::move(popups)) {
  setObjectName(QStringLiteral("notificationPopup"));
  // A QWidget subclass paints a style sheet's background only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  // The look's own window behind the button bar: a white bar stood out of
  // the dark look.
  const frame::ThemeColors& colors = frame::Theme::colorsAt(*this);
  // The close mark lies on the notice's picture, whatever its colours (the
  // look's primary where it has none, on which the dark mark all but
  // vanished): it sits on the arrows' light surface, and the keyboard on it
  // rings it in its own dark colour.
  setStyleSheet(QStringLiteral("#notificationPopup { background: %1; } "
                               "QToolButton#noticeCloseIcon { background: %2; border-radius: 10px; "
                               "border: 2px solid transparent; } "
                               "QToolButton#noticeCloseIcon:focus { border-color: %3; }")
                    .arg(QColor::fromRgba(colors.window).name(),
                         QColor::fromRgba(AppColors::whiteColorA85).name(QColor::HexArgb),
                         QColor::fromRgba(AppColors::colorOxfordBlue).name()));
  // At most 300 by 448 and at least 150 by 224. In between, the pages give up the height, as the
  // bar's is fixed.
  setMaximumSize(kWidth, kPageHeight + kBarHeight);
  setMinimumSize(kWidth / 2, (kPageHeight + kBarHeight) / 2);

  frame::PagedView::Options options;
  options.arrowInset = 8;
  options.dotsAlignmentY = 0.9;
  // Over the notices' pictures (or the primary colour behind them): the
  // page shown in white, the others in a white the picture shows through.
  options.activeDot = QColor(Qt::white);
  options.inactiveDot = QColor(255, 255, 255, 110);
  pages_ = new frame::PagedView(options, this);
  for (size_t i = 0; i < popups_.size(); ++i) {
    auto* page = new NoticePage(popups_[i]);
    const int index = static_cast<int>(i);
    // The index is captured by value, as the loop's variables are gone by the time of a tap. A
    // slot cannot wait for a coroutine, so its task is handed to detach with a label.
    connect(page, &NoticePage::tapped, this, [this, index] {
      frame::detach(followLink(index), "notification_popup_widget: followLink");
    });
    pages_->addPage(page);
  }

  // Belongs to no layout, so that it can lie over the pages; resizeEvent keeps it in the corner.
  closeIcon_ = new QToolButton(this);
  closeIcon_->setObjectName(QStringLiteral("noticeCloseIcon"));
  closeIcon_->setIcon(
      frame::glyphIcon(frame::Glyph::Close, QColor::fromRgba(AppColors::colorOxfordBlue), 24));
  closeIcon_->setIconSize(QSize(24, 24));
  closeIcon_->setFixedSize(32, 32);
  closeIcon_->setAutoRaise(true);
  closeIcon_->setToolTip(frame::tr_("close"));
  connect(closeIcon_, &QToolButton::clicked, this, [this] { NoticeDialog::close(this); });

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("noticeBar"));
  bar->setFixedHeight(kBarHeight);
  auto* row = new QHBoxLayout(bar);
  // Six above and six below a button of 36 fill the bar's 48 exactly; changing one of these means
  // changing the others.
  row->setContentsMargins(16, 6, 16, 6);
  row->setSpacing(16);
  const auto& dark = AppColors::themeColorDark();
  // When it is not offered the pointer stays null, so users of doNotShowTodayButton() have to test
  // it.
  if (offerDoNotShowToday) {
    doNotShowToday_ = new QPushButton(frame::tr_("do_not_show_me_today"), bar);
    doNotShowToday_->setObjectName(QStringLiteral("doNotShowMeToday"));
    doNotShowToday_->setFixedHeight(36);
    doNotShowToday_->setStyleSheet(buttonStyle(dark.shade(400), dark.shade(900), colors.text));
    connect(doNotShowToday_, &QPushButton::clicked, this,
            [this] { frame::detach(hideForToday(), "notification_popup_widget: hideForToday"); });
    // Both buttons have the same stretch: at the full width of 300, less margins of 32 and a gap
    // of 16, each gets 126, unless a label needs more. Alone, "close" takes the whole row.
    row->addWidget(doNotShowToday_, 1);
  }
  close_ = new QPushButton(frame::tr_("close"), bar);
  close_->setObjectName(QStringLiteral("noticeClose"));
  close_->setFixedHeight(36);
  // NoticeDialog presses the default button on Enter when no button has the focus, so this makes
  // Enter close the pop-up.
  close_->setDefault(true);
  close_->setStyleSheet(buttonStyle(colors.primary, colors.onPrimary, colors.text));
  connect(close_, &QPushButton::clicked, this, [this] { NoticeDialog::close(this); });
  row->addWidget(close_, 1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(pages_, 1);
  column->addWidget(bar);
}

void NotificationPopupWidget::resizeEvent(QResizeEvent*) {
  // At a width of 300 the mark starts at 260 (300 - 8 - 32). Raising it keeps it above the pages,
  // which fill the same area and would otherwise be able to cover it.
  closeIcon_->move(width() - 8 - closeIcon_->width(), 8);
  closeIcon_->raise();
}

QCoro::Task<void> NotificationPopupWidget::followLink(int index) {
  // An index outside the list ends the task with no effect. The negative case is tested first,
  // because the cast would turn it into a huge number.
  if (index < 0 || static_cast<size_t>(index) >= popups_.size()) co_return;
  // A copy in the coroutine's frame, so that nothing after a wait reads popups_ of a widget that
  // may be gone.
  const net::Popup popup = popups_[static_cast<size_t>(index)];
  QPointer<NotificationPopupWidget> self(this);
  switch (noticeLinkAction(popup.linkType())) {
    case NoticeLinkAction::WebPage:
      // An absent path is passed on as absent, not as an empty text.
      frame::webPageLaunch(this, popup.linkPath() ? std::optional<QString>(text(popup.linkPath()))
                                            : std::nullopt);
      co_return;
    case NoticeLinkAction::DeepLink: {
      const std::shared_ptr<DeepLinkHook> hook = frame::findPort<DeepLinkHook>(this);
      // Having no hook and having a hook without a dispatcher both give an empty function, handled
      // once below. The copy also keeps the callable alive during the wait, whatever becomes of
      // the hook.
      const DeepLinkDispatcher dispatch = hook ? hook->dispatch : DeepLinkDispatcher();
      if (!dispatch) {
        logPrint(LogChannel::Main, "[NotificationPopup] no deep-link dispatcher for " +
                                       redactForLog(popup.linkPath().value_or("")));
        co_return;
      }
      try {
        // A named local lives until the await is over, even if the dispatcher takes it by
        // reference.
        const QString link = text(popup.linkPath());
        co_await dispatch(link);
      } catch (...) {
        // The person reads what went wrong in words of the wallet's own; the
        // failure's message, which may hold the link, goes to the log.
        logCaughtFailure(LogChannel::Main, "[NotificationPopup] the notice's link failed: ");
        // Shown through the shared Feedback, not through this widget, which may have been closed
        // while the dispatcher ran.
        frame::Feedback::instance().showError(frame::errorText(std::current_exception()),
                                              std::chrono::seconds(2));
      }
      co_return;
    }
    case NoticeLinkAction::Document: {
      if (!self) co_return;
      // Made without a parent, because NoticeDialog::open takes ownership of its content.
      auto* viewer = new NoticeHtmlViewer(text(popup.title()),
                                          noticeHtmlDocument(popup.title(), popup.contents()));
      // Opens over the pop-up, which stays underneath, and the task resolves only when the viewer
      // closes. No member is touched after this wait.
      co_await NoticeDialog::open(viewer, 32, frame::Navigator::of(this));
      co_return;
    }
  }
}

QCoro::Task<void> NotificationPopupWidget::hideForToday() {
  QPointer<NotificationPopupWidget> self(this);
  // Taken before the wait, so the day stored is that of the click even if midnight passes
  // meanwhile. The job below captures only this text and not the widget.
  const std::string today = todayStamp().toStdString();
  auto store = [today] { config::getSharedPreferences()->setString(kPrefDoNotShowMeToday, today); };
  try {
    // The pop-up can be closed by other means while the store is written; from here on it is
    // reached only through self.
    co_await bridge::Tasks::run(bridge::Lane::Preferences, store);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[NotificationPopup] cannot store the day: ");
    // The notices still go; the person learns they will be back next time.
    if (self) {
      frame::Feedback::instance().showError(frame::tr_("preference_store_failed"),
                                            std::chrono::seconds(2));
    }
  }
  // Reached after a successful store and after a failure caught above, so a preference that cannot
  // be written does not keep the notices on screen.
  if (self) NoticeDialog::close(self);
}

// Keeps the document's source for documentText(), while the browser holds its own parsed form.
NoticeHtmlViewer::NoticeHtmlViewer(const QString& title, const QString& document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setObjectName(QStringLiteral("noticeHtmlViewer"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      QStringLiteral("#noticeHtmlViewer { background: white; border-top-left-radius: 15px; "
                     "border-top-right-radius: 15px; }"));
  const QColor oxford = QColor::fromRgba(AppColors::colorOxfordBlue);

  auto* header = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(frame::glyphPixmap(frame::Glyph::Info, 32, oxford, devicePixelRatioF()));
  auto* titleLabel = new QLabel(title, this);
  titleLabel->setTextFormat(Qt::PlainText);
  titleLabel->setStyleSheet(
      QStringLiteral("color: %1; font-size: 16px; font-weight: 700;").arg(oxford.name()));
  auto* closeIcon = new QToolButton(this);
  closeIcon->setIcon(frame::glyphIcon(frame::Glyph::Close, oxford, 24));
  closeIcon->setFixedSize(32, 32);
  closeIcon->setAutoRaise(true);
  connect(closeIcon, &QToolButton::clicked, this, [this] { NoticeDialog::close(this); });
  header->addWidget(icon);
  header->addWidget(titleLabel, 1);
  header->addWidget(closeIcon);

  // The document comes from the service: rendered without following links
  // or fetching anything it names.
  auto* browser = new SealedTextBrowser(this);
  browser->setObjectName(QStringLiteral("noticeDocument"));
  // With links open, a click would make the browser load the target in place of the notice, and
  // loadResource would give it nothing to show.
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  browser->setFrameShape(QFrame::NoFrame);
  browser->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; background: white;")
                             .arg(QColor::fromRgba(AppColors::colorBermudaGrey).name()));
  browser->document()->setDocumentMargin(8);
  browser->setHtml(document);
  frame::guardTextDrag(browser);

  close_ = new QPushButton(frame::tr_("close"), this);
  close_->setObjectName(QStringLiteral("noticeHtmlClose"));
  close_->setFixedHeight(36);
  // Enter closes the viewer through the dialog's default button, as in the pop-up.
  close_->setDefault(true);
  // The panel is white in every theme, so the colours are fixed ones and not the theme's, which
  // the pop-up's own "close" uses.
  close_->setStyleSheet(
      buttonStyle(AppColors::primaryColor, 0xFFFFFFFF, AppColors::colorOxfordBlue));
  connect(close_, &QPushButton::clicked, this, [this] { NoticeDialog::close(this); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->addLayout(header);
  // The only stretching row: the document takes the height that is left and scrolls, while the
  // header and the button stay in view.
  column->addWidget(browser, 1);
  column->addSpacing(16);
  column->addWidget(close_);
}

}  // namespace zw::screens
