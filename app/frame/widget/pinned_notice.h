#pragma once

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QTextEdit;
class QPushButton;

namespace zw::frame {

// A message the person must not miss (where a new wallet's backup file was
// written): it stays above the routes, across route changes and the
// toasts that come and go, until the person dismisses it. One at a time; a
// new one replaces the old. GUI thread.
class PinnedNotice : public QObject {
  Q_OBJECT

 public:
  struct Message {
    Message() = default;
    int id = 0;
    QString text;
    // Shown whole and selectable, to be copied (a file's path).
    QString detail;
  };

  static PinnedNotice& instance();

  // Returns the id of what it put up.
  int show(const QString& text, const QString& detail = {});
  void dismiss();
  const std::optional<Message>& current() const { return current_; }

 signals:
  void changed();

 private:
  PinnedNotice() = default;

  std::optional<Message> current_;
  int nextId_ = 1;
};

// Draws the current PinnedNotice as a card across the top of its parent,
// with the detail in a read-only field that wraps between a path's parts,
// and inside a part only when it is wider than a line (a long path is never
// cut), and an "ok" button that dismisses it. The card takes the
// keyboard when it shows and keeps it (Tab goes round its own stops) until
// it goes, when the keyboard goes back where it was: Enter or Esc meant
// for the card would otherwise act on what it covers (start the export
// that just ended again, close the sheet beneath). Enter and Esc dismiss
// it.
class PinnedNoticeLayer : public QFrame {
  Q_OBJECT

 public:
  explicit PinnedNoticeLayer(QWidget* parent = nullptr);

  // Lays the card out at the top of `area` (its parent's coordinates).
  void placeIn(const QRect& area);
  // None before the first notice.
  QPushButton* okButton() const { return ok_; }
  // Takes the keyboard back from what a route change gave it to (the
  // screens after a restart, a sheet), which has it again once the card
  // goes.
  void takeKeyboard();

  // The layer whose card is drawn over `widget`: the one beside an
  // ancestor of `widget`, or none.
  static PinnedNoticeLayer* over(const QWidget* widget);
  // How far down `widget` the card reaches, in `widget`'s coordinates: 0
  // while no card shows.
  int reachInto(const QWidget* widget) const;

 signals:
  // The card showed, went, or changed its size.
  void placed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void build();
  void follow();
  void fitDetail();
  void giveKeyboardBack();

  QLabel* text_ = nullptr;
  QTextEdit* detail_ = nullptr;
  QPushButton* ok_ = nullptr;
  QRect area_;
  bool placing_ = false;
  // Where the keyboard was when the card took it. A screen may draw that
  // control anew while the card shows (a list redrawn as the flow that put
  // the card up ends): then its stand-in is the one of the same name in the
  // closest of its containers still there, nearest first.
  QPointer<QWidget> returnFocus_;
  QString returnFocusName_;
  std::vector<QPointer<QWidget>> returnFocusScopes_;
};

// Keeps what opens over the routes (a sheet, a dialog) clear of the pinned
// notice's card, which is drawn above them and would hide their title and
// close control. GUI thread.
class PinnedNoticeClearance {
 public:
  // `replace` lays `owner` out again; it runs whenever the card over
  // `owner` shows, goes or changes its size.
  PinnedNoticeClearance(QWidget* owner, std::function<void()> replace);

  // Where the room below the card begins, in the owner's coordinates: 0
  // while no card shows, and at most half the owner's height, so that a
  // card in a small window never squeezes what opens to nothing (the card
  // can be put away).
  int top();

 private:
  QWidget* owner_;
  std::function<void()> replace_;
  QPointer<PinnedNoticeLayer> layer_;
};

}  // namespace zw::frame
