#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>

#include "frame/widget/navigator.h"
#include "frame/widget/pinned_notice.h"

namespace zw::screens {

// A dialog over the current route: the content centred on a dimmed
// backdrop, kept `inset` away from every edge of the window and below a
// pinned notice's card (shrunk, never grown, when the window is small).
// Esc and a click on the backdrop close it with nothing; Enter presses the
// button the keyboard's focus is on, or else the content's default button;
// the content closes it with NoticeDialog::close.
class NoticeDialog : public QWidget {
  Q_OBJECT
 public:
  NoticeDialog(QWidget* content, int inset);

  // Opens `content` (owned from now on) on `navigator`, or on the
  // application's; resolves when it closes.
  static QCoro::Task<frame::RouteResult> open(QWidget* content, int inset,
                                              frame::Navigator* navigator = nullptr);
  // Closes the dialog that holds `inside`; false when there is none.
  static bool close(const QWidget* inside);

  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void place();

  QWidget* content_;
  int inset_;
  frame::PinnedNoticeClearance clearance_;
};

}  // namespace zw::screens
