#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zw::frame {

// The application's one toast-and-progress slot, drawn above every route
// and sheet and below the screen lock (FeedbackLayer). Whatever is shown
// replaces what was there: a toast replaces a progress overlay and a
// progress overlay a toast. A toast goes away after its duration (each call
// site gives its own); an error stays until it can have been read, at least
// readingTime() of its text whatever the call site asked, and a click on
// it or Esc dismisses it earlier; so does a warning (done, but with
// something the person must know). A toast that is no error or warning,
// shown while one shows, waits for it to go (the last such one only);
// another error or a progress overlay replaces it at once. A progress
// overlay stays until it is dismissed or replaced and is never dismissed by
// a tap. Use ProgressScope for a progress overlay, so it is taken down on
// every way out of the flow. GUI thread.
class Feedback : public QObject {
  Q_OBJECT

 public:
  enum class Kind { Toast, Success, Error, Warning, Info, Progress };

  struct Message {
    Message() = default;
    int id = 0;
    Kind kind = Kind::Toast;
    QString text;
    std::chrono::milliseconds duration{0};  // toasts only
    bool mask = false;                      // blocks every other input
    bool dismissOnTap = false;
  };

  static Feedback& instance();

  // How long `text` takes to read: five seconds, and more for a text longer
  // than a short sentence. An error stays at least this long; a notice that
  // ends a flow the person waited for is shown for it too.
  static std::chrono::milliseconds readingTime(const QString& text);

  // Each returns the id of what it put up.
  int showToast(const QString& text, std::chrono::milliseconds duration, bool dismissOnTap = true);
  int showSuccess(const QString& text, std::chrono::milliseconds duration,
                  bool dismissOnTap = true);
  // An error stays at least readingTime(text), and a click or Esc always
  // dismisses it.
  int showError(const QString& text, std::chrono::milliseconds duration);
  // What was done, with something that went wrong beside it: it stays as
  // an error does.
  int showWarning(const QString& text, std::chrono::milliseconds duration);
  int showInfo(const QString& text, std::chrono::milliseconds duration, bool dismissOnTap = true);
  // `mask`: a dark veil that blocks every other input while it shows.
  int showProgress(const QString& text, bool mask = true);

  // Adds `line` under the text of the progress overlay that shows, which
  // stays its owner's (the flow's scope still takes it down); false when no
  // progress shows. A line already there is not added again.
  bool addToProgress(const QString& line);

  // Takes down whatever shows.
  void dismiss();
  // Takes down message `id` if it still shows; false when something else
  // replaced it (or nothing shows).
  bool dismiss(int id);
  // A tap on the message (or Esc on an error): dismisses a toast that
  // allows it.
  void tap();

  // An error or a warning: it stays until read, and what is no error or
  // warning waits for it.
  static bool staysUntilRead(Kind kind) { return kind == Kind::Error || kind == Kind::Warning; }

  bool isShow() const { return current_.has_value(); }
  bool isProgress() const { return current_ && current_->kind == Kind::Progress; }
  // A progress overlay that veils the window: no click or key reaches what
  // it covers.
  bool isVeiled() const { return isProgress() && current_->mask; }
  const std::optional<Message>& current() const { return current_; }

 signals:
  void changed();

 private:
  Feedback();
  int show(Message message);
  void put(Message message);
  // What shows went by its time or a tap: the waiting toast, if any, comes.
  void end();

  std::optional<Message> current_;
  std::optional<Message> waiting_;
  int nextId_ = 1;
  QTimer expiry_;
};

// The one way a flow shows that slow work runs: a progress overlay for the
// length of a scope, shown when made (or at show()), taken down when the
// scope ends by any way (return, co_return, exception, a cancelled
// coroutine's frame going), unless something else has replaced it meanwhile
// (an error toast stays). GUI thread; see ProgressPort for a worker.
//
//   ProgressScope progress(tr_("processing"));
//   co_await work;            // failures leave through the scope too
class ProgressScope {
 public:
  // Nothing shows until show(): for a flow whose steps come and go.
  ProgressScope() = default;
  explicit ProgressScope(const QString& text, bool mask = true);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  // Puts the scope's progress up with `text`, in place of whatever shows
  // (its own earlier progress included).
  void show(const QString& text, bool mask = true);
  // Shows a new text in place of the scope's progress (still the scope's);
  // nothing when the progress was replaced or is down.
  void update(const QString& text);
  // Takes the progress down now; what replaced it stays.
  void dismiss();
  // Takes the progress down also when `owner` goes, even while the scope
  // lives on: a sheet's coroutine outlives its sheet while it waits on a
  // hung server, and the window is not left under the progress of work
  // nobody waits for any more. None: no owner (an earlier one is let go).
  void endWith(const QObject* owner);
  // Whether the scope's own progress is what shows.
  bool isShown() const;

 private:
  std::optional<int> id_;
  bool mask_ = true;
  QMetaObject::Connection ownerGone_;
};

// A ProgressScope held by work on another thread (a core flow's overlay
// port): show() and dismiss() may be called from any thread and take effect
// on the GUI thread in the order they were called; the progress goes down
// with the port even when no dismiss() comes. Make it on any thread.
class ProgressPort {
 public:
  // `guiThreadObject`: any object of the GUI thread, or none for the
  // application's own.
  explicit ProgressPort(QObject* guiThreadObject = nullptr);
  ~ProgressPort();
  ProgressPort(const ProgressPort&) = delete;
  ProgressPort& operator=(const ProgressPort&) = delete;

  void show(const QString& text, bool mask = true);
  void dismiss();

 private:
  void post(std::function<void(ProgressScope&)> step);

  // Lives on the GUI thread; deleted there after the last step posted to it,
  // so a step never reaches a dead receiver.
  QObject* receiver_;
  // Touched only by the steps, on the GUI thread.
  std::shared_ptr<ProgressScope> scope_;
};

// Draws the current Feedback message over its parent's whole area. Lets
// every click through except on a toast that a tap dismisses and except
// while a masked progress overlay shows. While a masked progress overlay
// shows, no key reaches what lies beneath the layer either (Space, Enter
// and Tab would press or reach the controls under the veil); Esc still goes
// where it went, and what is stacked above the layer (the screen lock)
// takes its keys. While an error shows, Esc pressed anywhere in the layer's
// window dismisses the error and goes no further (the sheet or page under
// it stays).
class FeedbackLayer : public QWidget {
  Q_OBJECT

 public:
  explicit FeedbackLayer(QWidget* parent = nullptr);

  // Where the message is drawn (empty when nothing shows). Placed when the
  // message, the font or the layer's size changes, so the drawing and the
  // area that takes taps always agree.
  QRect bubbleRect() const { return bubble_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();
  // The bubble's size is measured when the message or the font changes,
  // not on each turn of the spinner.
  void measure();
  QSize measured() const;
  QSize bubbleSize() const;
  QRect place() const;
  // The top of the highest open sheet's panel in the layer, if one shows.
  std::optional<int> sheetTop() const;
  static QRect iconRect(const QRect& bubble);
  // Whether `target` lies under the layer: inside its parent, in a sibling
  // stacked below it.
  bool covers(const QWidget* target) const;
  // When the veil comes: what the person holds beneath it (a pressed
  // button, an open list) is let go, so nothing under it is chosen.
  void letGoOfWhatIsHeld();
  // When the veil goes, or a bubble leaves its place: what lies beneath
  // `area` (in the layer) is drawn again.
  void redrawBeneath(const QRect& area);

  QTimer spin_;
  int angle_ = 0;
  QSize bubbleSize_;
  QRect bubble_;
  // Whether the layer watches the application's keys (only while an error
  // or a masked progress shows: every event of the application passes a
  // filter).
  bool watchingKeys_ = false;
  // Whether the last message veiled the window.
  bool veiled_ = false;
};

}  // namespace zw::frame
