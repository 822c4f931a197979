#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace zw::frame {

class Navigator;

// A page for one PDF document. On this desktop the page does not draw the
// document: a remote one is fetched into the document cache and handed to
// the system's viewer, and the page closes; a local file is not supported.
// While it works the page shows the title and "now_loading".
class PdfViewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PdfViewWidget(QUrl uri, std::optional<QString> title = {}, QWidget* parent = nullptr);

  // Pushes the page on `navigator` (the application's when none); resolves
  // when the page has closed.
  static QCoro::Task<void> open(QUrl uri, std::optional<QString> title = {},
                                Navigator* navigator = nullptr);

  const QUrl& uri() const { return uri_; }
  QString title() const { return title_->text(); }
  QString counter() const { return counter_->text(); }
  QString body() const { return body_->text(); }

 signals:
  // The document went to the viewer (or failed); the page is closing.
  void finished();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QCoro::Task<void> loadPdfFile();
  void closePage();
  void applyColors();

  QUrl uri_;
  QWidget* bar_;
  QLabel* title_;
  QLabel* counter_;
  QToolButton* close_;
  QLabel* body_;
  bool started_ = false;
  bool closing_ = false;
};

}  // namespace zw::frame
