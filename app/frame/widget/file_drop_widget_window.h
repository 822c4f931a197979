#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

namespace zw::frame {

class Navigator;

// The person-facing port of the system's file picker; tests put a fake in
// its place.
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // One existing file, restricted to `extensions` (without their dots)
  // unless the list is empty; nothing when the person cancels. `title` is
  // the picker's window title; it opens in `directory` (when not empty).
  virtual QCoro::Task<std::optional<QString>> pickFile(QWidget* parent, QString title,
                                                       QStringList extensions,
                                                       QString directory) = 0;
};

// The system's picker: a Qt file dialog, opened without blocking the window.
// The program provides it on its window (see Ports).
std::shared_ptr<FilePicker> systemFilePicker();

// The picker provided on the window of `parent`, with the screen lock
// paused while it is open: it takes the focus from the window, which is no
// leaving the wallet. Throws MissingPortError (before anything opens) when
// that window was given none.
QCoro::Task<std::optional<QString>> pickFile(QWidget* parent, QString title,
                                             QStringList extensions, QString directory = {});

// Where a person looks for keystore files: the folder export and backup
// files are written to, else the documents folder, else the home folder
// (the first of them that exists).
QString keystoreFilesFolder();
// A keystore file (".zorkey") picked in keystoreFilesFolder().
QCoro::Task<std::optional<QString>> pickKeystoreFile(QWidget* parent, QString title);

// The dialog through which a person hands the wallet a file: dropped onto
// it or chosen with the browse button. It ends with the path of a file that
// ends in one of the allowed extensions, or with nothing when it is closed.
// A refused file shows "can_not_use" with its path and leaves the dialog
// open. Files are only named here, never opened: what the caller does with
// the path is its own concern.
class FileDropWidgetWindow : public QWidget {
  Q_OBJECT

 public:
  FileDropWidgetWindow(QStringList allowedExtensions, std::optional<QString> dropFileMessage = {},
                       std::optional<QString> title = {}, QWidget* parent = nullptr);

  // Opens the dialog on `navigator` (the application's when none is
  // given); the accepted path, or nothing.
  static QCoro::Task<std::optional<QString>> open(QStringList allowedExtensions,
                                                  std::optional<QString> dropFileMessage = {},
                                                  std::optional<QString> title = {},
                                                  Navigator* navigator = nullptr);

  // True when `path` ends with one of `extensions` (each written with its
  // leading dot, any case): the test the dialog and its callers share.
  static bool accepts(const QString& path, const QStringList& extensions);

  const QStringList& allowedExtensions() const { return allowedExtensions_; }
  QString message() const { return message_->text(); }
  QString title() const { return title_; }
  QPushButton* browseButton() const { return browse_; }
  QPushButton* closeButton() const { return close_; }

  // One file handed over by a drop or a pick: closes the dialog with the
  // path when its name is accepted, else shows why not. True when accepted.
  bool offer(const QString& path);
  // The browse button: the picker, with the screen lock paused meanwhile.
  QCoro::Task<void> pick();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyColors();
  QRect iconArea() const;

  QStringList allowedExtensions_;
  QString title_;
  QLabel* message_;
  QPushButton* browse_;
  QPushButton* close_;
  bool done_ = false;
  bool picking_ = false;
};

}  // namespace zw::frame
