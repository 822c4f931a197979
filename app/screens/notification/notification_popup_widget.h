#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <vector>

#include "network/initialize/popup.h"
#include "frame/widget/paged_view.h"

namespace zw::screens {

// One notice: its picture, its title at the top left and its cleaned
// contents at the bottom right, all plain text. A click follows its link.
class NoticePage : public QWidget {
  Q_OBJECT
 public:
  explicit NoticePage(const net::Popup& popup, QWidget* parent = nullptr);
  const net::Popup& popup() const { return popup_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* contentsLabel() const { return contents_; }

 signals:
  void tapped();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  net::Popup popup_;
  QWidget* picture_;
  QLabel* title_;
  QLabel* contents_;
  // The cleaned contents whole; the label shows as much as three lines hold.
  QString contentsText_;
};

// The notice pop-up: the notices as pages (dots, and arrows on desktops), a
// close control, and a bar with "close" and, when asked for, "do not show
// me today", which hides the notices until tomorrow. It lives in a
// NoticeDialog, which every button closes.
class NotificationPopupWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 300;
  static constexpr int kPageHeight = 400;
  static constexpr int kBarHeight = 48;

  NotificationPopupWidget(std::vector<net::Popup> popups, bool offerDoNotShowToday,
                          QWidget* parent = nullptr);

  frame::PagedView* pages() const { return pages_; }
  QPushButton* doNotShowTodayButton() const { return doNotShowToday_; }
  QPushButton* closeButton() const { return close_; }
  QToolButton* closeIcon() const { return closeIcon_; }

  // What a tap on notice `index` does (its link type decides); resolves
  // when that is done. The dialog stays open.
  QCoro::Task<void> followLink(int index);
  // Stores today under "do_not_show_me_today", then closes the dialog.
  QCoro::Task<void> hideForToday();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<net::Popup> popups_;
  frame::PagedView* pages_;
  QToolButton* closeIcon_;
  QPushButton* doNotShowToday_ = nullptr;
  QPushButton* close_;
};

// A notice without a link, as an HTML document: a header with the title and
// a close control, the document, and a "close" button.
class NoticeHtmlViewer : public QWidget {
  Q_OBJECT
 public:
  NoticeHtmlViewer(const QString& title, const QString& document, QWidget* parent = nullptr);
  QPushButton* closeButton() const { return close_; }
  QString documentText() const { return document_; }

 private:
  QString document_;
  QPushButton* close_;
};

}  // namespace zw::screens
