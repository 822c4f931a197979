/*
 * Lets the person pick a recipient either by scanning a QR code or by tapping a row of the address
 * book below or beside the camera. open() pushes the page and waits for its route; a scanned code,
 * a tapped row, cancel and Esc all meet in end(), which ends the route once. The controller's
 * changed signal makes rebuild() lay out the whole list anew, so row widgets are short-lived and
 * their handlers carry copies of the row. Starring and renaming run as detached coroutines while
 * the page stays open, and renaming pauses the scanner meanwhile.
 */
#include "frame/widget/qr_scan_with_address_book_view.h"

#include <qcoro/qcorotimer.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/date_time_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/elided_label.h"
#include "frame/widget/feedback.h"
#include "frame/widget/glyph.h"
#include "frame/widget/label_padding.h"
#include "frame/widget/navigator.h"
#include "frame/widget/ports.h"
#include "frame/widget/sheet_host.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;

constexpr auto kResumeAfterRename = 500ms;

// Until the transaction sheets' text editor is wired: a sheet with one
// field and the "ok" button.
QCoro::Task<std::optional<QString>> editInSheet(QWidget* parent, QString current) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  auto* field = new QLineEdit(current, content);
  auto* ok = new QPushButton(tr_("ok"), content);
  ok->setDefault(true);
  column->addWidget(field);
  column->addWidget(ok);
  // The sheet's result is the field's text as it stands, so "ok" on an empty field returns an
  // empty name, not a cancelled one.
  QObject::connect(ok, &QPushButton::clicked, content,
                   [content, field] { SheetHost::close(content, QVariant(field->text())); });
  const RouteResult result =
      co_await SheetHost::open(content, SheetOptions(), Navigator::of(parent));
  // A sheet that ended without a value means the person backed out; the caller then renames
  // nothing.
  if (!result) co_return std::nullopt;
  co_return result->toString();
}

}  // namespace

QrScanWithAddressBookView::QrScanWithAddressBookView(AddressBookType type,
                                                     std::unique_ptr<QrFrameSource> source,
                                                     QWidget* parent)
    : LifecycleState(parent), controller_(new AddressBookController(type, this)) {
  // Without a given source the page falls back to the camera, whether it was built directly or
  // through open().
  if (!source) source = makeCameraFrameSource();
  scanner_ = new QrScanner(std::move(source), this);
  preview_ = new CameraPreview(scanner_, this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  list_ = new QWidget(scroll);
  list_->setObjectName(QStringLiteral("addressBookList"));
  rows_ = new QVBoxLayout(list_);
  rows_->setContentsMargins(0, 20, 0, 60);
  rows_->setSpacing(0);
  scroll->setWidget(list_);
  cancel_ = new QPushButton(tr_("cancel"), this);
  cancel_->setMinimumHeight(48);
  cancel_->setCursor(Qt::PointingHandCursor);
  cancel_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; font-size: 16px; border: none;"
                     " border-radius: 0; }")
          .arg(QColor(AppColors::primaryColor).name()));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Holds the preview and the list with equal stretch; only its direction changes later, in
  // resizeEvent(), so neither widget has to be moved to another layout.
  split_ = new QBoxLayout(QBoxLayout::TopToBottom);
  split_->setSpacing(0);
  split_->addWidget(preview_, 1);
  split_->addWidget(scroll, 1);
  column->addLayout(split_, 1);
  column->addWidget(cancel_);

  connect(cancel_, &QPushButton::clicked, this, [this] { end(std::nullopt); });
  connect(controller_, &AddressBookController::changed, this, &QrScanWithAddressBookView::rebuild);
  connect(scanner_, &QrScanner::scanned, this, [this](const ScannedCode& code) {
    // The recipient field takes the text exactly as read.
    if (code.isQr) end(code.text);
  });
  // Fills the list before the controller is started in initState(), so the section headers are
  // there from the first showing.
  rebuild();
}

QCoro::Task<std::optional<QString>> QrScanWithAddressBookView::open(
    AddressBookType type, std::unique_ptr<QrFrameSource> source, Navigator* navigator) {
  Navigator* target = navigator ? navigator : Navigator::of(nullptr);
  if (!target) co_return std::nullopt;
  auto* view = new QrScanWithAddressBookView(type, std::move(source));
  const RouteResult result =
      co_await target->pushPage(view, QStringLiteral("/qr_scan_with_address_book"));
  // A route that ended without a string, as after cancel, gives the caller nothing.
  if (!result || !result->canConvert<QString>()) co_return std::nullopt;
  co_return result->toString();
}

void QrScanWithAddressBookView::initState() {
  LifecycleState::initState();
  // The constructor has already connected changed() and scanned(), so what either start reports
  // reaches this page.
  controller_->start();
  scanner_->start();
}

void QrScanWithAddressBookView::resizeEvent(QResizeEvent* event) {
  LifecycleState::resizeEvent(event);
  split_->setDirection(needLandscapeLayout() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  const QSize screen = window()->size();
  // Half the shorter side of the window, so the scan window fits in both directions of the split:
  // 400 by 800 gives 200.
  preview_->setWindowSide(std::min(screen.width(), screen.height()) / 2);
}

void QrScanWithAddressBookView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    end(std::nullopt);
    return;
  }
  LifecycleState::keyPressEvent(event);
}

void QrScanWithAddressBookView::rebuild() {
  // takeAt() hands over the layout item but not its widget, so the two are disposed of separately.
  // The closing stretch is an item without a widget.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Out of the list at once; deleted later, since a row may be what
      // emitted the change.
      widget->hide();
      // Without this the old rows would remain children of list_ until the event loop deletes
      // them, and a search by object name would find them beside the new ones.
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
  struct Section {
    const char* header;
    const char* empty;
    const std::vector<db::AddressBookData>* rows;
  };
  // The pointers reach into the controller's own lists and are used only within this call. An
  // unset list of favorites or recent rows becomes nullptr and shows the same placeholder as an
  // empty one.
  const Section sections[] = {
      {"wallet_send_address_book_my", "wallet_send_address_book_my", &controller_->own()},
      {"wallet_send_address_book_favorite", "wallet_send_address_book_favorite_empty",
       controller_->favorites() ? &*controller_->favorites() : nullptr},
      {"wallet_send_address_book_recently", "wallet_send_address_book_recently_empty",
       controller_->recent() ? &*controller_->recent() : nullptr},
  };
  // The index goes to rowWidget() as the section: 0 for own wallets, 1 for favorites, 2 for
  // recent. Reordering the array means changing the tests on `section` there too.
  for (int index = 0; index < 3; ++index) {
    const Section& section = sections[index];
    auto* header = new QLabel(tr_(section.header), list_);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setStyleSheet(QStringLiteral("font-size: 16px;"));
    padLabel(header, QMargins(10, 20, 10, 5));
    rows_->addWidget(header);
    if (!section.rows || section.rows->empty()) {
      auto* placeholder = new QLabel(tr_(section.empty), list_);
      placeholder->setObjectName(QStringLiteral("sectionPlaceholder"));
      placeholder->setAlignment(Qt::AlignCenter);
      padLabel(placeholder, QMargins(5, 5, 5, 5));
      rows_->addWidget(placeholder);
      continue;
    }
    for (const db::AddressBookData& row : *section.rows) rows_->addWidget(rowWidget(row, index));
  }
  // Takes up the spare height, so a short list stays at the top instead of spreading out.
  rows_->addStretch(1);
}

// Builds one row as a button with its labels and small buttons laid out inside. The star and
// rename buttons are children that take their own clicks, so using them doesn't also choose the
// address and end the page.
QWidget* QrScanWithAddressBookView::rowWidget(const db::AddressBookData& row, int section) {
  auto* card = new QPushButton(list_);
  card->setObjectName(QStringLiteral("addressRow"));
  card->setProperty("address", AddressBookController::selectText(row));
  card->setCursor(Qt::PointingHandCursor);
  card->setMinimumHeight(56);
  const QColor background(AppColors::switchThemeMode(*this, AppColors::themeColorDark().shade(200),
                                                     AppColors::themeColorDark().shade(900)));
  // The selector by object name keeps the background and border off the labels and buttons inside
  // the card.
  card->setStyleSheet(
      QStringLiteral("#addressRow { background: %1; border: none; text-align: left; }")
          .arg(background.name()));
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(10, 10, 10, 10);
  const QColor primary = palette().color(QPalette::Highlight);
  if (section == 0) {
    auto* mark = new QLabel(card);
    mark->setPixmap(glyphPixmap(Glyph::Wallet, 16, Qt::white, devicePixelRatioF()));
    mark->setFixedSize(24, 24);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                            .arg(QColor(AppColors::primaryColor).name()));
    line->addWidget(mark);
  } else {
    auto* star = new QToolButton(card);
    star->setObjectName(QStringLiteral("favoriteToggle"));
    star->setAutoRaise(true);
    star->setCheckable(true);
    // Only a stored 1 counts as a favorite; an absent value or a 0 shows the hollow star.
    star->setChecked(row.favorite == std::optional<int64_t>(1));
    star->setText(star->isChecked() ? QStringLiteral("★") : QStringLiteral("☆"));
    star->setStyleSheet(
        QStringLiteral("font-size: 20px; color: %1;")
            .arg(
                AppColors::switchThemeMode(*this, primary, QColor(AppColors::yellowColor)).name()));
    // The row is captured by value: the change it causes may rebuild the list and delete this card
    // while the coroutine is still running.
    connect(star, &QToolButton::clicked, this, [this, row] {
      frame::detach(toggleFavorite(row), "qr_scan_with_address_book_view: toggleFavorite");
    });
    line->addWidget(star);
  }
  auto* texts = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  // A stored name may be a translation key (the send flow's default name).
  // A wallet's name comes from its keystore file: one line, cut to the room.
  auto* name = new ElidedLabel(card);
  name->setFullText(section == 0 ? QString::fromStdString(row.name) : tr_(row.name));
  top->addWidget(name, 1);
  if (section != 0) {
    auto* date = new QLabel(DateTimeText::yearMonthDay(row.updateDt), card);
    date->setObjectName(QStringLiteral("updateDate"));
    top->addSpacing(10);
    top->addWidget(date);
  }
  texts->addLayout(top);
  auto* address = new QLabel(AddressBookController::selectText(row), card);
  // Keeps QLabel from guessing the format and reading an address that looks like mark-up as rich
  // text.
  address->setTextFormat(Qt::PlainText);
  address->setObjectName(QStringLiteral("addressText"));
  texts->addWidget(address);
  line->addLayout(texts, 1);
  if (section == 1) {
    auto* edit = new QToolButton(card);
    edit->setObjectName(QStringLiteral("renameButton"));
    edit->setAutoRaise(true);
    edit->setIcon(glyphIcon(Glyph::Edit, palette().color(QPalette::WindowText), 16));
    edit->setFixedSize(24, 24);
    connect(edit, &QToolButton::clicked, this, [this, row] {
      frame::detach(renameRow(row), "qr_scan_with_address_book_view: renameRow");
    });
    line->addWidget(edit);
  } else {
    // Stands in for the 24-wide rename button, so the text gets about the same width in sections
    // without one.
    line->addSpacing(24);
  }
  const QString chosen = AddressBookController::selectText(row);
  connect(card, &QPushButton::clicked, this, [this, chosen] { end(chosen); });
  return card;
}

// Takes the row by value, so the copy lives in the coroutine's frame across the wait. After the
// wait no member of the page is used, which is why there is no guard like the one in renameRow().
// A failure is logged and shows no toast.
QCoro::Task<void> QrScanWithAddressBookView::toggleFavorite(db::AddressBookData row) {
  bool added = false;
  try {
    added = co_await AddressBookController::toggleFavorite(row);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "");
    co_return;
  }
  Feedback::instance().showToast(tr_(added ? "wallet_send_address_book_favorite_added"
                                           : "wallet_send_address_book_favorite_removed"),
                                 1500ms);
}

QCoro::Task<void> QrScanWithAddressBookView::renameRow(db::AddressBookData row) {
  // The page can be deleted during either wait below; the guard is checked after both, before a
  // member is used again.
  QPointer<QrScanWithAddressBookView> self(this);
  // A code seen while the person types the name must not end the picker.
  scanner_->pause();
  bool renamed = false;
  try {
    // The port is optional here, so findPort() is used rather than portOf(), which would throw.
    // Without a port, or with one whose `edit` is empty, the plain sheet above serves. The local
    // copies of port and editor last through the wait.
    const auto port = findPort<NameEditorPort>(this);
    const NameEditor editor = port && port->edit ? port->edit : NameEditor(editInSheet);
    // The editor opens with the name as the row shows it, so a stored translation key appears
    // translated.
    const std::optional<QString> name = co_await editor(this, tr_(row.name));
    // Backing out leaves `renamed` false, so no toast follows, yet the scanner is still resumed.
    if (name) renamed = co_await AddressBookController::rename(row, *name);
  } catch (const std::exception&) {
    // No return here: a failed rename has to go on to resume(), or the camera would stay paused on
    // an open page.
    logCaughtFailure(LogChannel::Main, "");
  }
  if (!self) co_return;
  // The sheet is gone from the picture before the camera looks again.
  co_await QCoro::sleepFor(kResumeAfterRename);
  if (!self) co_return;
  scanner_->resume();
  if (renamed) {
    Feedback::instance().showToast(tr_("wallet_send_address_book_edit_modify_done"), 1500ms);
  }
}

void QrScanWithAddressBookView::end(std::optional<QString> text) {
  // A late camera result or a second tap must not end a second route.
  if (ended_) return;
  // Set before the route is finished, so a call that comes in while finish() runs is turned away
  // too.
  ended_ = true;
  scanner_->finish();
  if (Navigator* navigator = Navigator::of(this)) {
    // An empty RouteResult is what open() reads as cancelled; a chosen or scanned text travels as
    // a string.
    navigator->finish(this, text ? RouteResult(QVariant(*text)) : RouteResult());
  }
}

}  // namespace zw::frame
