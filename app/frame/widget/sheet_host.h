#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "frame/widget/glyph.h"
#include "frame/widget/navigator.h"
#include "frame/widget/pinned_notice.h"

class QScrollArea;
class QTimer;

namespace zw::frame {

// How a bottom sheet opens. A class with a constructor (not an aggregate),
// so it may be made anywhere near a co_await.
struct SheetOptions {
  SheetOptions() = default;
  explicit SheetOptions(QString title) : title(std::move(title)) {}

  // The title row: a glyph, the title (plain text) and the close control.
  QString title;
  std::optional<Glyph> icon;
  bool titleRow = true;
  // What the close control closes with: nothing, or a value such as
  // "onClose" for the sheets whose callers tell it from other endings.
  RouteResult closeResult;
  // What Enter does; when unset, Enter clicks the content's enabled default
  // button (QPushButton::setDefault), if it has one.
  std::function<void()> defaultAction;
  // The name the navigator reports for the sheet.
  QString name = QStringLiteral("sheet");
  // For this long after it shows, the sheet takes no click and no key, and
  // its content is drawn faded: a sheet that asks to confirm must not be
  // confirmed by the second click of a double click, or the second Enter,
  // that opened it. Nothing for other sheets.
  std::chrono::milliseconds inputGuard{0};
  // Set, the guard starts when the content calls SheetHost::guardInput
  // rather than at the first show: content that loads before it can act
  // (its button off meanwhile) is guarded from the moment it can.
  bool guardWhenAsked = false;
  // Set, the guard holds again whenever the sheet is back on top after
  // something covered it (once it has been guarded at all): what covered it
  // may go at a moment not of the person's choosing.
  bool guardWhenUncovered = true;
  // While this answers true, Esc, the backdrop and the close control leave
  // the sheet open: work it started is under way and its outcome is to be
  // seen there (a send being signed and sent). Its content may still close
  // it. Unset: they always close it.
  std::function<bool()> holdOpen;
};

// The guard of the sheets that confirm a send: long enough for a double
// click or a double Enter, short enough not to be in the way.
inline constexpr std::chrono::milliseconds kConfirmationGuard{700};

// The bottom sheet: anchored bottom-centre, 320 to 400 wide (as wide as the
// window allows within that), rounded top corners of radius 15, over a
// dimmed backdrop, as an overlay route of the navigator, so a page pushed
// from a sheet shows above it. It ends with the value its content closes it
// with (SheetHost::close), or with nothing when Esc is pressed or the
// backdrop is clicked (the sheet is dragged away); the close control gives
// SheetOptions::closeResult. Content taller than the window scrolls; a
// pinned notice's card above the routes leaves the sheet less room, so that
// it never covers the sheet's title and close control.
class SheetHost {
 public:
  static constexpr int kMinWidth = 320;
  static constexpr int kMaxWidth = 400;
  static constexpr int kCornerRadius = 15;
  // Room left above a sheet as tall as the window.
  static constexpr int kTopGap = 32;

  // Opens `content` (owned by the sheet from now on) on `navigator`, or on
  // the application's when none is given.
  static QCoro::Task<RouteResult> open(QWidget* content, SheetOptions options,
                                       Navigator* navigator = nullptr);
  // Closes the sheet that holds `inside` with `result`; false when `inside`
  // is in no open sheet.
  static bool close(const QWidget* inside, RouteResult result = std::nullopt);
  // Starts the input guard of the sheet that holds `inside`, or holds it for
  // its whole length again from now (SheetOptions::guardWhenAsked).
  static void guardInput(const QWidget* inside);

  // The width of a sheet in a window `available` pixels wide.
  static int sheetWidth(int available);
};

// The widget of one open sheet: the backdrop with the panel on it. Found in
// tests and by SheetHost::close.
class SheetFrame : public QWidget {
  Q_OBJECT

 public:
  SheetFrame(QWidget* content, SheetOptions options);

  QWidget* content() const { return content_; }
  QWidget* panel() const { return panel_; }
  const SheetOptions& options() const { return options_; }
  // Ends the sheet with `result`.
  void closeWith(RouteResult result);
  // The person's ways out (Esc, the backdrop, the close control): closes
  // with `result` unless SheetOptions::holdOpen holds the sheet; false then.
  bool leave(RouteResult result);
  // Enter: the default action, else the content's enabled default button.
  bool triggerDefault();
  // Whether the sheet still refuses input (SheetOptions::inputGuard).
  bool isGuarded() const;
  // Refuses input from now for SheetOptions::inputGuard.
  void startGuard();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placePanel();
  void applyColors();
  void endGuard();
  // SheetOptions::guardWhenUncovered.
  void watchCover();

  SheetOptions options_;
  QWidget* content_;
  QWidget* panel_;
  QScrollArea* scroll_ = nullptr;
  QLabel* icon_ = nullptr;
  QLabel* title_ = nullptr;
  QToolButton* close_ = nullptr;
  bool closing_ = false;
  // The guard holds from the first show, and again when the content asks or
  // the sheet is uncovered.
  bool guardStarted_ = false;
  bool guarding_ = false;
  bool watchingCover_ = false;
  bool covered_ = false;  // something is on top of it
  QTimer* guardTimer_ = nullptr;
  PinnedNoticeClearance clearance_;
};

}  // namespace zw::frame
