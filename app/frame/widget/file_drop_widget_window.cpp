#include "frame/widget/file_drop_widget_window.h"

#include <qcoro/qcorofuture.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPromise>
#include <QStyle>
#include <QVBoxLayout>

#include "common/documents_directory.h"
#include "common/end_with_checker.h"
#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "frame/widget/ports.h"
#include "frame/widget/screen_lock_controller.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/theme.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;

class DialogFilePicker : public FilePicker {
 public:
  QCoro::Task<std::optional<QString>> pickFile(QWidget* parent, QString title,
                                               QStringList extensions,
                                               QString directory) override {
    // Deleted by the flow once the answer is read: with delete-on-close the
    // dialog would go (a deferred delete posted on closing) before a queued
    // resumption on its `finished` could reach it, and the flow would wait
    // for ever.
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, title, directory);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!extensions.isEmpty()) {
      QStringList types;
      QStringList patterns;
      for (const QString& extension : extensions) {
        types << extension.toUpper();
        // Both cases, since the name test ignores case and the picker may not.
        patterns << QStringLiteral("*.") + extension.toLower()
                 << QStringLiteral("*.") + extension.toUpper();
      }
      // Named, as the dialog's other lists are: a bare row of patterns read
      // as a setting rather than as which files can be chosen.
      dialog->setNameFilter(
          tr_("file_dialog_filter", {{"types", types.join(QStringLiteral(", "))}}) +
          QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    // The window's style fills every button with the look's primary, and
    // Open stays off until a file is chosen: Cancel alone in colour read as
    // the button that goes ahead.
    if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
      if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) {
        cancel->setProperty("negative", true);
        // Polished with the dialog already: the style sheet reads the
        // property again only when told.
        cancel->style()->unpolish(cancel);
        cancel->style()->polish(cancel);
      }
    }
    auto chosen = std::make_shared<std::optional<QString>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> closed = promise->future();
    promise->start();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen, promise](int code) {
      const QStringList files = dialog->selectedFiles();
      if (code == QDialog::Accepted && !files.isEmpty()) *chosen = files.constFirst();
      promise->finish();
      dialog->deleteLater();
    });
    // The window that holds the dialog may close first: the flow ends with
    // nothing rather than waiting for ever.
    QObject::connect(dialog, &QObject::destroyed, [promise] { promise->finish(); });
    dialog->open();
    co_await closed;
    co_return *chosen;
  }
};

QStringList localFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

// A focused button keeps its fill and gets a ring of the look's text colour,
// as the look's own buttons do: the whole style here replaces theirs.
QString buttonStyle(QRgb background, QRgb ring) {
  return QStringLiteral(
             "QPushButton { background: %1; color: white; font-size: 14px;"
             " border: 2px solid transparent; border-radius: 10px; padding: 14px; }"
             " QPushButton:focus { border-color: %2; }")
      .arg(QColor(background).name(), QColor(ring).name());
}

}  // namespace

std::shared_ptr<FilePicker> systemFilePicker() { return std::make_shared<DialogFilePicker>(); }

bool FileDropWidgetWindow::accepts(const QString& path, const QStringList& extensions) {
  std::vector<std::string> list;
  list.reserve(static_cast<size_t>(extensions.size()));
  for (const QString& extension : extensions) list.push_back(extension.toStdString());
  const std::string name = path.toStdString();
  return EndWithChecker::checkEndWith(std::optional<std::string_view>(name), list);
}

FileDropWidgetWindow::FileDropWidgetWindow(QStringList allowedExtensions,
                                           std::optional<QString> dropFileMessage,
                                           std::optional<QString> title, QWidget* parent)
    : QWidget(parent),
      allowedExtensions_(std::move(allowedExtensions)),
      title_(title ? *title : tr_("file_picker_title")) {
  setAcceptDrops(true);
  setMinimumHeight(300);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  // The icon area takes the free height; it is drawn in paintEvent.
  column->addStretch(2);
  message_ = new QLabel(dropFileMessage ? *dropFileMessage : tr_("file_drop_dialog_message"), this);
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignCenter);
  column->addWidget(message_, 1);
  column->addSpacing(16);
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  browse_ = new QPushButton(tr_("file_drop_dialog_file_browse_title"), this);
  close_ = new QPushButton(tr_("close"), this);
  browse_->setDefault(true);
  for (QPushButton* button : {browse_, close_}) {
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(button, 1);
  }
  column->addLayout(row);
  connect(browse_, &QPushButton::clicked, this,
          [this] { frame::detach(pick(), "file_drop_widget_window: pick"); });
  connect(close_, &QPushButton::clicked, this, [this] {
    done_ = true;
    SheetHost::close(this);
  });
  applyColors();
}

QCoro::Task<std::optional<QString>> FileDropWidgetWindow::open(
    QStringList allowedExtensions, std::optional<QString> dropFileMessage,
    std::optional<QString> title, Navigator* navigator) {
  auto* dialog = new FileDropWidgetWindow(std::move(allowedExtensions), std::move(dropFileMessage),
                                          std::move(title));
  SheetOptions options(dialog->title());
  options.name = QStringLiteral("file_drop");
  const RouteResult result = co_await SheetHost::open(dialog, options, navigator);
  if (!result || !result->canConvert<QString>()) co_return std::nullopt;
  co_return result->toString();
}

bool FileDropWidgetWindow::offer(const QString& path) {
  if (done_ || path.isEmpty()) return false;
  if (accepts(path, allowedExtensions_)) {
    done_ = true;
    SheetHost::close(this, QVariant(path));
    return true;
  }
  // An error, which stays until it can have been read (a second's notice
  // went before the path under it could be).
  Feedback::instance().showError(tr_("can_not_use") + u'\n' + path, 1s);
  return false;
}

QCoro::Task<void> FileDropWidgetWindow::pick() {
  if (picking_ || done_) co_return;
  QPointer<FileDropWidgetWindow> self(this);
  picking_ = true;
  QStringList bare;
  for (QString extension : allowedExtensions_) {
    if (extension.startsWith(u'.')) extension.remove(0, 1);
    bare << extension;
  }
  const std::optional<QString> chosen = co_await pickFile(this, title_, bare);
  if (!self) co_return;
  picking_ = false;
  if (chosen) offer(*chosen);
}

QCoro::Task<std::optional<QString>> pickFile(QWidget* parent, QString title,
                                             QStringList extensions, QString directory) {
  const std::shared_ptr<FilePicker> port = portOf<FilePicker>(parent);
  QPointer<QWidget> owner(parent);
  bool paused = false;
  try {
    co_await ScreenLockController::screenLockPause();
    paused = true;
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "screen lock pause failed : ");
  }
  std::optional<QString> chosen;
  try {
    // Named before the co_await: GCC 12 loses temporaries built inside one.
    auto picking = port->pickFile(owner, title, extensions, directory);
    chosen = co_await std::move(picking);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "file picker failed : ");
  }
  if (paused) {
    try {
      co_await ScreenLockController::screenLockUnPause();
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main, "screen lock unpause failed : ");
    }
  }
  co_return chosen;
}

QString keystoreFilesFolder() {
  std::vector<std::filesystem::path> candidates;
  try {
    candidates.push_back(DocumentsDirectory::exportFolder());
    candidates.push_back(DocumentsDirectory::documentsDir());
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "documents folder unknown : ");
  }
  for (const auto& folder : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return QString::fromStdString(folder.string());
  }
  return QDir::homePath();
}

QCoro::Task<std::optional<QString>> pickKeystoreFile(QWidget* parent, QString title) {
  const QString folder = keystoreFilesFolder();
  const QStringList extensions{QStringLiteral("zorkey")};
  co_return co_await pickFile(parent, title, extensions, folder);
}

void FileDropWidgetWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FileDropWidgetWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FileDropWidgetWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = localFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  for (const QString& path : paths) {
    if (offer(path)) return;
  }
}

QRect FileDropWidgetWindow::iconArea() const {
  const int bottom = message_->geometry().top() - 16;
  return QRect(0, 0, width(), std::max(0, bottom));
}

void FileDropWidgetWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  const QRect area = iconArea();
  if (area.height() < 40) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color(AppColors::switchThemeMode(*this, AppColors::themeColorDark().shade(400),
                                                AppColors::themeColorDark().shade(500)));
  // A sheet of paper with a folded corner (64), and an arrow into it.
  const QPointF centre = area.center();
  const qreal w = 44, h = 56, fold = 14;
  const QRectF page(centre.x() - w / 2, centre.y() - h / 2, w, h);
  QPainterPath outline;
  outline.moveTo(page.topLeft());
  outline.lineTo(page.right() - fold, page.top());
  outline.lineTo(page.right(), page.top() + fold);
  outline.lineTo(page.bottomRight());
  outline.lineTo(page.bottomLeft());
  outline.closeSubpath();
  painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(outline);
  // The arrow sits slightly below the centre (12 of extra space above it).
  const qreal top = centre.y(), bottom = centre.y() + 18;
  painter.drawLine(QPointF(centre.x(), top), QPointF(centre.x(), bottom));
  painter.drawLine(QPointF(centre.x() - 9, bottom - 9), QPointF(centre.x(), bottom));
  painter.drawLine(QPointF(centre.x() + 9, bottom - 9), QPointF(centre.x(), bottom));
}

void FileDropWidgetWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    frame::detach(pick(), "file_drop_widget_window: pick");
    return;
  }
  QWidget::keyPressEvent(event);
}

void FileDropWidgetWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) applyColors();
}

void FileDropWidgetWindow::applyColors() {
  // The message is read, not glanced at as the icon is: the look's
  // secondary text, where the icon's pale grey gave 1.7:1 on the light panel.
  const QColor text(Theme::colorsAt(*this).secondaryText);
  message_->setStyleSheet(QStringLiteral("font-size: 16px; color: %1;").arg(text.name()));
  const QRgb browse = AppColors::switchThemeMode(*this, AppColors::themeColorDark().shade(700),
                                                 AppColors::themeColorDark().shade(600));
  // The labels are white: shade 500 gave the light look's close 2.7:1.
  const QRgb close = AppColors::switchThemeMode(*this, AppColors::themeColorDark().shade(600),
                                                AppColors::themeColorDark().shade(800));
  const QRgb ring = Theme::colorsAt(*this).text;
  browse_->setStyleSheet(buttonStyle(browse, ring));
  close_->setStyleSheet(buttonStyle(close, ring));
}

}  // namespace zw::frame
